#include "platform/float_convert.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <vector>

#include "platform/exception.h"

namespace zortf {

namespace {

// The most significant digits an Extended converts to, as the runtime library's FloatToDecimal.
constexpr int kMaxDigits = 18;
// "No limit" for the number of decimals of FloatToDecimal.
constexpr int kAnyDecimals = 9999;

// The decimal digits of a value: at most 19 characters, held in place, since every number written
// passes through them.
class DigitString {
 public:
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  char& operator[](size_t i) { return c_[i]; }
  char operator[](size_t i) const { return c_[i]; }
  char back() const { return c_[n_ - 1]; }
  void pop_back() { --n_; }
  // Shrinks, or grows with `fill`.
  void resize(size_t n, char fill = '0') {
    for (size_t i = n_; i < n; ++i) c_[i] = fill;
    n_ = static_cast<uint8_t>(n);
  }
  // Sets the size without writing the characters.
  void set_size(size_t n) { n_ = static_cast<uint8_t>(n); }
  void assign(const char* text, size_t n) {
    std::memcpy(c_.data(), text, n);
    n_ = static_cast<uint8_t>(n);
  }
  void push_front(char c) {
    std::memmove(c_.data() + 1, c_.data(), n_);
    c_[0] = c;
    ++n_;
  }
  const char* begin() const { return c_.data(); }
  const char* end() const { return c_.data() + n_; }

 private:
  std::array<char, 20> c_{};
  uint8_t n_ = 0;
};

// A value as decimal digits: value = 0.<digits> x 10^exponent, no trailing zeros in `digits`,
// and "" with exponent 0 for zero (including a value rounded to zero, which has no sign).
struct DecimalDigits {
  enum Kind { kFinite, kInfinite, kNaN } kind = kFinite;
  bool negative = false;
  int exponent = 0;
  DigitString digits;
};

__extension__ typedef unsigned __int128 U128;

// 10^0 ... 10^19.
constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
  std::array<uint64_t, 20> p{};
  p[0] = 1;
  for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// Writes n (0 < n < 10^19) as its decimal digits, two at a time from the right.
void WriteDigits(uint64_t n, DigitString& digits) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char text[20];
  char* p = text + sizeof text;
  while (n >= 100) {
    const size_t pair = static_cast<size_t>(n % 100) * 2;
    n /= 100;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  }
  if (n >= 10) {
    *--p = kPairs[n * 2 + 1];
    *--p = kPairs[n * 2];
  } else {
    *--p = static_cast<char>('0' + n);
  }
  digits.assign(p, static_cast<size_t>(text + sizeof text - p));
}

// The last number read from a text of at most 18 significant digits, with those digits. The
// Extended nearest to such a text lies within 10^-19 of it relatively, far inside the rounding
// interval of its 18th digit, so its 18 digits are the text's own: a number formatted right after
// it was read needs no conversion.
struct LastReadNumber {
  bool valid = false;
  Extended value = 0;
  uint64_t digits = 0;  // 18 digits
  int exponent = 0;     // value = 0.<digits> x 10^exponent
};
thread_local LastReadNumber tLastRead;

// The first 18 significant digits of v > 0 as an integer (10^17 <= digits < 10^18), rounded to
// nearest with ties to even as printf's "%.17Le" gives them, and the exponent with
// value = 0.<digits> x 10^exponent. Exact integer arithmetic, for the magnitudes values have in
// documents (about 0.01 to 10^18); false for others, which printf converts.
bool EighteenDigits(Extended v, uint64_t& digits, int& exponent) {
  if (tLastRead.valid && v == tLastRead.value) {
    digits = tLastRead.digits;
    exponent = tLastRead.exponent;
    return true;
  }
  if constexpr (std::numeric_limits<Extended>::digits != 64) {
    return false;
  } else {
    // The x87 format: a 64-bit mantissa with its leading bit, then 15 bits of biased exponent.
    uint64_t mantissa = 0;
    uint16_t biased = 0;
    std::memcpy(&mantissa, &v, 8);
    std::memcpy(&biased, reinterpret_cast<const char*>(&v) + 8, 2);
    biased &= 0x7FFF;
    if (biased == 0 || (mantissa >> 63) == 0) return false;  // subnormal or unnormal
    const int e2 = biased - 16382;  // v = 0.1mmm... (binary) x 2^e2
    const int shift = 64 - e2;       // v = mantissa / 2^shift
    if (shift <= 0 || shift >= 128) return false;
    constexpr uint64_t kLow = 100000000000000000u;  // 10^17
    // v lies in [2^(e2-1), 2^e2): its decimal exponent is this or the next one.
    // floor((e2 - 1) * log10(2)) in integers (78913 / 2^18 = log10(2) to the precision needed here).
    int p = ((e2 - 1) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
      const int s = 17 - p;
      if (s < 0 || s >= static_cast<int>(kPowersOfTen.size())) return false;
      const U128 n = static_cast<U128>(mantissa) * kPowersOfTen[static_cast<size_t>(s)];
      U128 q = n >> shift;
      if (q >= static_cast<U128>(kLow) * 10) {
        ++p;
        continue;
      }
      if (q < kLow) {
        --p;
        continue;
      }
      const U128 rest = n & ((static_cast<U128>(1) << shift) - 1);
      const U128 half = static_cast<U128>(1) << (shift - 1);
      if (rest > half || (rest == half && (q & 1) != 0)) ++q;
      auto d = static_cast<uint64_t>(q);
      if (d == kLow * 10) {  // rounded up to the next power of ten
        d = kLow;
        ++p;
      }
      digits = d;
      exponent = p + 1;
      return true;
    }
    return false;
  }
}

// The 18 significant digits every conversion starts from: value = +-0.<n> x 10^exponent with
// 10^17 <= n < 10^18, or n = 0 for zero; infinities and NaN by their kind.
struct EighteenDigitValue {
  DecimalDigits::Kind kind = DecimalDigits::kFinite;
  bool negative = false;
  uint64_t n = 0;
  int exponent = 0;
};

EighteenDigitValue EighteenDigitsOf(Extended value) {
  EighteenDigitValue e;
  if (std::isnan(value)) {
    e.kind = DecimalDigits::kNaN;
    return e;
  }
  if (std::isinf(value)) {
    e.kind = DecimalDigits::kInfinite;
    e.negative = value < 0;
    return e;
  }
  if (value == 0) return e;
  e.negative = value < 0;
  if (!EighteenDigits(std::fabs(value), e.n, e.exponent)) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*Le", kMaxDigits - 1, std::fabs(value));  // d.ddd...e+XX
    e.n = static_cast<uint64_t>(text[0] - '0');
    for (int i = 2; i <= kMaxDigits; ++i) e.n = e.n * 10 + static_cast<uint64_t>(text[i] - '0');
    e.exponent = std::atoi(text + kMaxDigits + 2) + 1;
  }
  return e;
}

// n (18 digits) rounded half away from zero to its first `keep` digits (0 <= keep < 18), as a
// number of `keep` digits; a carry out of them (9...9 rounded up) gives 10^(keep-1) and one more
// in the exponent, and 0 is left when nothing rounds up to a digit.
uint64_t RoundedDigits(uint64_t n, int keep, int& exponent) {
  // The first digit after the kept ones decides.
  const uint64_t kept = n / kPowersOfTen[static_cast<size_t>(kMaxDigits - 1 - keep)];
  n = kept / 10;
  if (kept % 10 >= 5 && ++n == kPowersOfTen[static_cast<size_t>(keep)]) {
    n = keep > 0 ? kPowersOfTen[static_cast<size_t>(keep - 1)] : 1;
    ++exponent;
  }
  return n;
}

// The digits rounded to at most `precision` significant digits and `decimals` digits after the
// decimal point: the 18-digit decimal text rounded half away from zero, as the runtime library
// rounds it.
DecimalDigits RoundDecimal(const EighteenDigitValue& e, int precision, int decimals) {
  DecimalDigits d;
  d.kind = e.kind;
  if (e.kind != DecimalDigits::kFinite) {
    d.negative = e.negative;
    return d;
  }
  if (e.n == 0) return d;
  int exponent = e.exponent;
  uint64_t n = e.n;
  const int keep = std::min(precision, exponent + decimals);
  if (keep < 0) return d;
  if (keep < kMaxDigits) n = RoundedDigits(n, keep, exponent);
  if (n == 0) return d;
  while (n % 10000 == 0) n /= 10000;
  while (n % 10 == 0) n /= 10;
  d.negative = e.negative;
  d.exponent = exponent;
  WriteDigits(n, d.digits);
  return d;
}

DecimalDigits FloatToDecimal(Extended value, int precision, int decimals) {
  return RoundDecimal(EighteenDigitsOf(value), precision, decimals);
}

// The 18 digits of the number FloatToStr writes for value, read back: its 15 significant digits
// followed by zeros. (The Extended nearest to a text of at most 18 significant digits has that
// text's digits as its own 18.)
EighteenDigitValue FifteenDigitsOf(Extended value) {
  EighteenDigitValue e = EighteenDigitsOf(value);
  constexpr int kGeneralDigits = 15;
  if (e.kind == DecimalDigits::kFinite && e.n != 0)
    e.n = RoundedDigits(e.n, kGeneralDigits, e.exponent) * kPowersOfTen[kMaxDigits - kGeneralDigits];
  return e;
}

String SpecialText(const DecimalDigits& d) {
  if (d.kind == DecimalDigits::kNaN) return u"NAN";
  return d.negative ? u"-INF" : u"INF";
}

// The digit of weight 10^(p-1) (p >= 1 in the integer part, p <= 0 in the fraction); '0' where
// the value has no digit there.
Char DigitAt(const DigitString& digits, int exponent, int p) {
  int j = exponent - p;
  return (j >= 0 && j < static_cast<int>(digits.size())) ? static_cast<Char>(digits[static_cast<size_t>(j)])
                                                         : u'0';
}

// "E", the sign ('+' only when `plus`), and at least `minDigits` digits.
void AppendExponent(String& out, int exponent, int minDigits, bool plus, Char e = u'E') {
  out += e;
  if (exponent < 0) out += u'-';
  else if (plus) out += u'+';
  String number = IntToStr(std::abs(exponent));
  if (static_cast<int>(number.size()) < minDigits) out.append(static_cast<size_t>(minDigits) - number.size(), u'0');
  out += number;
}

// ffGeneral: fixed notation while the integer part has at most `precision` digits and the value is
// at least 0.0001 (the runtime library's threshold, one decade below what its help text says).
String GeneralForm(const DecimalDigits& d, int precision, int expDigits, const TFormatSettings& fs) {
  if (d.kind != DecimalDigits::kFinite) return SpecialText(d);
  if (d.digits.empty()) return u"0";
  const int len = static_cast<int>(d.digits.size());
  if (d.exponent > precision || d.exponent < -3) {
    String out = d.negative ? u"-" : u"";
    out += static_cast<Char>(d.digits[0]);
    if (len > 1) {
      out += fs.DecimalSeparator;
      for (int j = 1; j < len; ++j) out += static_cast<Char>(d.digits[static_cast<size_t>(j)]);
    }
    AppendExponent(out, d.exponent - 1, expDigits, false);
    return out;
  }
  // Fixed notation: at most a sign, "0.000", 18 digits and a separator.
  Char text[32];
  Char* p = text;
  if (d.negative) *p++ = u'-';
  if (d.exponent <= 0) {
    *p++ = u'0';
    *p++ = fs.DecimalSeparator;
    for (int z = d.exponent; z < 0; ++z) *p++ = u'0';
    for (char c : d.digits) *p++ = static_cast<Char>(c);
    return String(text, p);
  }
  for (int j = 0; j < d.exponent; ++j) *p++ = j < len ? static_cast<Char>(d.digits[static_cast<size_t>(j)]) : u'0';
  if (len > d.exponent) {
    *p++ = fs.DecimalSeparator;
    for (int j = d.exponent; j < len; ++j) *p++ = static_cast<Char>(d.digits[static_cast<size_t>(j)]);
  }
  return String(text, p);
}

// The fixed forms: a minus sign when `sign` and the value is negative, the integer part (grouped
// when `group`), then `decimals` decimals.
String FixedDigits(const DecimalDigits& d, int decimals, bool group, const TFormatSettings& fs, bool sign = false) {
  const int integerDigits = std::max(d.exponent, 1);
  const bool grouped = group && fs.ThousandSeparator != 0;
  const size_t size = (sign && d.negative ? 1 : 0) + static_cast<size_t>(integerDigits) +
                      (grouped ? static_cast<size_t>((integerDigits - 1) / 3) : 0) +
                      (decimals > 0 ? 1 + static_cast<size_t>(decimals) : 0);
  String out(size, u'0');
  Char* p = out.data();
  if (sign && d.negative) *p++ = u'-';
  const int len = static_cast<int>(d.digits.size());
  // Digit j of d.digits has the weight 10^(exponent - 1 - j); every other place is '0'.
  auto digit = [&](int j) { return j >= 0 && j < len ? static_cast<Char>(d.digits[static_cast<size_t>(j)]) : u'0'; };
  if (d.exponent <= 0) {
    ++p;
  } else {
    for (int j = 0; j < d.exponent; ++j) {
      *p++ = digit(j);
      const int left = d.exponent - 1 - j;  // digits still to come in the integer part
      if (grouped && left > 0 && left % 3 == 0) *p++ = fs.ThousandSeparator;
    }
  }
  if (decimals > 0) {
    *p++ = fs.DecimalSeparator;
    for (int j = d.exponent; j < d.exponent + decimals; ++j) *p++ = digit(j);
  }
  return out;
}

// Lays out a currency amount by one of kCurrencyFormats / kNegCurrFormats.
String CurrencyLayout(std::u16string_view layout, const String& number, const String& currency) {
  String out;
  for (Char c : layout) {
    if (c == u'$') out += currency;
    else if (c == u'1') out += number;
    else out += c;
  }
  return out;
}

// ---- Picture formats ----------------------------------------------------------------------------

// Up to three sections; a fourth and later ones are ignored.
std::vector<StringView> SplitSections(StringView format) {
  std::vector<StringView> sections;
  size_t start = 0;
  Char quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const Char c = format[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
      if (sections.size() == 3) return sections;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

// Whether format[i] starts an exponent ("E+", "E-", "e+", "e-").
bool IsExponentAt(StringView f, size_t i) {
  return (f[i] == u'E' || f[i] == u'e') && i + 1 < f.size() && (f[i + 1] == u'+' || f[i + 1] == u'-');
}

// What one section asks for. Placeholders are counted left to right; `decimalIndex` is how many
// stand before the decimal point; placeholders from `firstZero` up to `lastZero` (exclusive) always
// show a digit.
struct Picture {
  int digitCount = 0;
  int decimalIndex = -1;
  int firstZero = INT_MAX;
  int lastZero = 0;
  bool thousands = false;
  bool scientific = false;
};

Picture ScanPicture(StringView f) {
  Picture pic;
  for (size_t i = 0; i < f.size(); ++i) {
    Char c = f[i];
    if (c == u'\'' || c == u'"') {
      size_t close = f.find(c, i + 1);
      i = close == StringView::npos ? f.size() : close;
    } else if (c == u'#') {
      ++pic.digitCount;
    } else if (c == u'0') {
      pic.firstZero = std::min(pic.firstZero, pic.digitCount);
      pic.lastZero = ++pic.digitCount;
    } else if (c == u'.') {
      if (pic.decimalIndex < 0) pic.decimalIndex = pic.digitCount;
    } else if (c == u',') {
      pic.thousands = true;
    } else if (!pic.scientific && IsExponentAt(f, i)) {
      pic.scientific = true;
      i += 2;
      while (i < f.size() && f[i] == u'0') ++i;
      --i;
    }
  }
  if (pic.decimalIndex < 0) pic.decimalIndex = pic.digitCount;
  pic.firstZero = std::min(pic.firstZero, pic.decimalIndex);
  pic.lastZero = std::max(pic.lastZero, pic.decimalIndex);
  return pic;
}

// Rounds the value to what the picture shows: to its decimals, or in scientific notation to as many
// significant digits as it has placeholders.
DecimalDigits RoundForPicture(Extended value, const Picture& pic) {
  return pic.scientific ? FloatToDecimal(value, std::max(pic.digitCount, 1), kAnyDecimals)
                        : FloatToDecimal(value, kMaxDigits, pic.digitCount - pic.decimalIndex);
}

// Writes the value through one section. In scientific notation the digits are shifted so that
// exactly `decimalIndex` of them stand before the decimal point.
String ApplyPicture(StringView f, const Picture& pic, const DecimalDigits& d, bool minus,
                    const TFormatSettings& fs) {
  const int len = static_cast<int>(d.digits.size());
  const int exponent = pic.scientific ? pic.decimalIndex : d.exponent;
  const int shownExponent = (pic.scientific && len > 0) ? d.exponent - pic.decimalIndex : 0;
  const bool fractionShown = pic.lastZero > pic.decimalIndex || len > exponent;

  String out = minus ? u"-" : u"";
  int placeholder = 0;
  bool extraDone = false;
  bool pointDone = false;
  bool exponentDone = false;

  auto integerDigit = [&](int p) {
    out += DigitAt(d.digits, exponent, p);
    if (pic.thousands && p > 1 && (p - 1) % 3 == 0 && fs.ThousandSeparator != 0) out += fs.ThousandSeparator;
  };
  // Integer digits beyond the placeholders go before the first placeholder or decimal point.
  auto extraDigits = [&] {
    if (extraDone) return;
    extraDone = true;
    for (int p = exponent; p > pic.decimalIndex; --p) integerDigit(p);
  };

  for (size_t i = 0; i < f.size(); ++i) {
    Char c = f[i];
    if (c == u'\'' || c == u'"') {
      size_t close = f.find(c, i + 1);
      size_t end = close == StringView::npos ? f.size() : close;
      out.append(f.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == u'0' || c == u'#') {
      extraDigits();
      const int index = placeholder++;
      const int p = pic.decimalIndex - index;
      const bool forced = index >= pic.firstZero && index < pic.lastZero;
      if (p >= 1) {
        if (p <= exponent || forced) integerDigit(p);
      } else if (exponent - p < len || forced) {
        out += DigitAt(d.digits, exponent, p);
      }
    } else if (c == u'.') {
      if (pointDone) continue;
      pointDone = true;
      extraDigits();
      if (fractionShown) out += fs.DecimalSeparator;
    } else if (c == u',') {
      continue;
    } else if (!exponentDone && IsExponentAt(f, i)) {
      exponentDone = true;
      size_t zeros = 0;
      size_t j = i + 2;
      for (; j < f.size() && f[j] == u'0'; ++j) ++zeros;
      AppendExponent(out, shownExponent, static_cast<int>(std::min<size_t>(zeros, 4)), f[i + 1] == u'+', c);
      i = j - 1;
    } else {
      out += c;
    }
  }
  return out;
}

// Text of a number in the grammar of the runtime library's TextToFloat (blanks allowed after it)
// or of its Val (none allowed), rewritten for strtold with '.' as the decimal point; empty where
// the text is not a number.
std::string NormalizedFloatText(StringView s, Char decimalSeparator, bool trailingBlanks = true) {
  size_t i = 0;
  const size_t n = s.size();
  auto isDigit = [&](size_t k) { return k < n && s[k] >= u'0' && s[k] <= u'9'; };
  while (i < n && s[i] == u' ') ++i;
  // Every character written stands for one read, so the text never outgrows s.
  std::string text(n, '\0');
  size_t t = 0;
  auto put = [&](char c) { text[t++] = c; };
  if (i < n && (s[i] == u'+' || s[i] == u'-')) {
    if (s[i] == u'-') put('-');
    ++i;
  }
  size_t mantissaDigits = 0;
  for (; isDigit(i); ++i, ++mantissaDigits) put(static_cast<char>(s[i]));
  if (i < n && s[i] == decimalSeparator) {
    put('.');
    for (++i; isDigit(i); ++i, ++mantissaDigits) put(static_cast<char>(s[i]));
  }
  if (mantissaDigits == 0) return {};
  if (i < n && (s[i] == u'E' || s[i] == u'e')) {
    put('e');
    ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) put(static_cast<char>(s[i++]));
    if (!isDigit(i)) return {};
    for (; isDigit(i); ++i) put(static_cast<char>(s[i]));
  }
  while (trailingBlanks && i < n && s[i] == u' ') ++i;
  if (i != n) return {};
  text.resize(t);
  return text;
}

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// The value of a number of at most 19 significant digits (`digits`, `significant` of them, times
// 10^exponent) with a small decimal exponent: the digits and the power of ten are then exact in an
// Extended, so one multiplication or division rounds exactly as strtold does. False where that does
// not hold.
bool ExactValue(bool negative, uint64_t digits, int significant, int exponent, Extended& value) {
  static const std::array<Extended, 28> kPowers = [] {
    std::array<Extended, 28> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
  }();
  if (significant > 19 || exponent < -27 || exponent > 27) return false;
  Extended v = static_cast<Extended>(digits);
  v = exponent < 0 ? v / kPowers[static_cast<size_t>(-exponent)] : v * kPowers[static_cast<size_t>(exponent)];
  value = negative ? -v : v;
  if (digits != 0 && significant <= 18) {
    tLastRead = {true, v, digits * kPowersOfTen[static_cast<size_t>(18 - significant)], exponent + significant};
  }
  return true;
}

// ExactValue of a normalized number text.
bool ParseExactly(const std::string& text, Extended& value) {
  size_t i = 0;
  const bool negative = text[0] == '-';
  if (negative) ++i;
  uint64_t digits = 0;
  int significant = 0, exponent = 0;
  bool fraction = false;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      fraction = true;
      continue;
    }
    if (digits == 0 && text[i] == '0') {
      if (fraction) --exponent;
      continue;
    }
    if (++significant > 19) return false;
    digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
    if (fraction) --exponent;
  }
  if (i < text.size()) {
    const char* e = text.c_str() + i + 1;
    if (std::strlen(e) > 4) return false;
    exponent += std::atoi(e);
  }
  return ExactValue(negative, digits, significant, exponent, value);
}

// TryStrToFloat's common case in one pass over the text, without the normalized copy: a number
// that ExactValue reads, in the grammar of NormalizedFloatText. False for anything else, which the
// normalized text then decides.
bool ParseShortNumber(StringView s, Char decimalSeparator, bool trailingBlanks, Extended& value) {
  size_t i = 0;
  const size_t n = s.size();
  auto isDigit = [&](size_t k) { return k < n && s[k] >= u'0' && s[k] <= u'9'; };
  while (i < n && s[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  uint64_t digits = 0;
  int significant = 0, exponent = 0;
  size_t mantissaDigits = 0;
  // As ParseExactly: zeros before the first other digit count only for the exponent.
  auto take = [&](Char c, bool fraction) {
    ++mantissaDigits;
    if (fraction) --exponent;
    if (digits == 0 && c == u'0') return true;
    if (++significant > 19) return false;
    digits = digits * 10 + static_cast<uint64_t>(c - u'0');
    return true;
  };
  for (; isDigit(i); ++i)
    if (!take(s[i], false)) return false;
  if (i < n && s[i] == decimalSeparator)
    for (++i; isDigit(i); ++i)
      if (!take(s[i], true)) return false;
  if (mantissaDigits == 0) return false;
  if (i < n && (s[i] == u'E' || s[i] == u'e')) {
    ++i;
    const size_t start = i;
    bool minus = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) minus = s[i++] == u'-';
    if (!isDigit(i)) return false;
    int e = 0;
    for (; isDigit(i); ++i) {
      if (i - start >= 4) return false;  // as ParseExactly: at most four characters after the 'e'
      e = e * 10 + (s[i] - u'0');
    }
    exponent += minus ? -e : e;
  }
  while (trailingBlanks && i < n && s[i] == u' ') ++i;
  if (i != n) return false;
  return ExactValue(negative, digits, significant, exponent, value);
}

// The value of a normalized number text; false for no text and beyond the range of Extended.
bool ParseNormalized(const std::string& text, Extended& value) {
  if (text.empty()) return false;
  if (ParseExactly(text, value)) return true;
  Extended result = strtold_l(text.c_str(), nullptr, CLocale());
  if (std::isinf(result)) return false;
  value = result;
  return true;
}

// The runtime library's Val for integers of `bits` bits (32 or 64).
bool ParseInteger(StringView s, int bits, int64_t& value) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  bool hex = false;
  if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i == n) return false;
  const uint64_t hexLimit = bits == 64 ? UINT64_MAX : UINT32_MAX;
  const uint64_t decimalLimit = (uint64_t{1} << (bits - 1)) - (negative ? 0 : 1);
  uint64_t v = 0;
  for (; i < n; ++i) {
    Char c = s[i];
    unsigned digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (hex && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return false;
    if (hex) {
      if (v > (hexLimit >> 4)) return false;
      v = v * 16 + digit;
    } else {
      if (v > (decimalLimit - digit) / 10) return false;
      v = v * 10 + digit;
    }
  }
  if (negative) v = 0 - v;
  value = bits == 64 ? static_cast<int64_t>(v) : static_cast<int32_t>(static_cast<uint32_t>(v));
  return true;
}

}  // namespace

String FloatToStr(Extended value, const TFormatSettings& settings) {
  return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

namespace {

// FloatToStrF from the 18 digits of the value.
String FormatDigits(const EighteenDigitValue& value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& settings) {
  precision = std::clamp(precision, 1, kMaxDigits);
  switch (format) {
    case ffGeneral:
      return GeneralForm(RoundDecimal(value, precision, kAnyDecimals), precision, std::clamp(digits, 0, 4), settings);
    case ffExponent: {
      DecimalDigits d = RoundDecimal(value, precision, kAnyDecimals);
      if (d.kind != DecimalDigits::kFinite) return SpecialText(d);
      String out = d.negative ? u"-" : u"";
      DigitString mantissa = d.digits;
      mantissa.resize(static_cast<size_t>(precision), '0');
      out += static_cast<Char>(mantissa[0]);
      if (precision > 1) {
        out += settings.DecimalSeparator;
        for (size_t j = 1; j < mantissa.size(); ++j) out += static_cast<Char>(mantissa[j]);
      }
      AppendExponent(out, d.digits.empty() ? 0 : d.exponent - 1, std::clamp(digits, 0, 4), true);
      return out;
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      digits = std::clamp(digits, 0, kMaxDigits);
      DecimalDigits d = RoundDecimal(value, precision, digits);
      if (d.kind != DecimalDigits::kFinite) return SpecialText(d);
      if (d.exponent > precision) return GeneralForm(d, precision, 0, settings);
      if (format != ffCurrency) return FixedDigits(d, digits, format != ffFixed, settings, true);
      const String number = FixedDigits(d, digits, true, settings);
      return d.negative ? CurrencyLayout(kNegCurrFormats[settings.NegCurrFormat % 16], number, settings.CurrencyString)
                        : CurrencyLayout(kCurrencyFormats[settings.CurrencyFormat % 4], number, settings.CurrencyString);
    }
  }
  return {};
}

}  // namespace

String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& settings) {
  return FormatDigits(EighteenDigitsOf(value), format, precision, digits, settings);
}

String FloatToStrFOfGeneralText(Extended value, TFloatFormat format, int precision, int digits,
                                const TFormatSettings& settings) {
  return FormatDigits(FifteenDigitsOf(value), format, precision, digits, settings);
}

bool GeneralTextNumber(Extended value, Extended& readBack, std::optional<int64_t>& whole) {
  if (!std::isfinite(value)) return false;
  const EighteenDigitValue e = FifteenDigitsOf(value);
  whole.reset();
  if (e.n == 0) {
    // The text "0".
    readBack = 0;
    whole = 0;
    return true;
  }
  // The text's digits without the zeros that end them, and the power of ten of the last one, as
  // StrToFloat takes them.
  uint64_t n = e.n;
  int exponent = e.exponent - kMaxDigits;
  while (n % 10 == 0) {
    n /= 10;
    ++exponent;
  }
  int significant = 1;
  while (significant < kMaxDigits && n >= kPowersOfTen[static_cast<size_t>(significant)]) ++significant;
  // FloatToStr writes the digits in fixed notation, and without a fraction when the last one is a
  // unit or more, while the value has at most 15 integer digits; in exponent notation otherwise.
  constexpr int kGeneralDigits = 15;
  const bool fixed = e.exponent >= -3 && e.exponent <= kGeneralDigits;
  if (fixed && exponent >= 0) {
    const uint64_t magnitude = n * kPowersOfTen[static_cast<size_t>(exponent)];
    whole = e.negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  }
  return ExactValue(e.negative, n, significant, exponent, readBack);
}

String FloatToFixed(Extended value, int decimals, const TFormatSettings& settings) {
  decimals = std::max(decimals, 0);
  // Beyond kAnyDecimals every one of the 18 digits is kept anyway.
  DecimalDigits d = FloatToDecimal(value, kMaxDigits, std::min(decimals, kAnyDecimals));
  if (d.kind != DecimalDigits::kFinite) return SpecialText(d);
  return FixedDigits(d, decimals, false, settings, true);
}

String FormatFloat(StringView format, Extended value, const TFormatSettings& settings) {
  const std::vector<StringView> sections = SplitSections(format);
  auto general = [&] { return FloatToStrF(value, ffGeneral, 15, 0, settings); };
  if (sections[0].empty() || !std::isfinite(value)) return general();
  // An empty negative or zero section means the positive one.
  auto pick = [&sections](size_t index) { return index < sections.size() && !sections[index].empty() ? index : 0; };

  size_t chosen = pick(value == 0 ? 2 : value < 0 ? 1 : 0);
  Picture pic = ScanPicture(sections[chosen]);
  DecimalDigits d = RoundForPicture(value, pic);
  if (!pic.scientific && d.exponent > kMaxDigits) return general();
  if (d.digits.empty() && value != 0) {
    // Shown as zero: the zero section applies, without a sign.
    chosen = pick(2);
    pic = ScanPicture(sections[chosen]);
    d = DecimalDigits{};
  }
  return ApplyPicture(sections[chosen], pic, d, d.negative && chosen == 0, settings);
}

bool TryStrToFloat(StringView s, Extended& value, const TFormatSettings& settings) {
  return ParseShortNumber(s, settings.DecimalSeparator, true, value) ||
         ParseNormalized(NormalizedFloatText(s, settings.DecimalSeparator), value);
}

bool ValFloat(StringView s, Extended& value) {
  return ParseShortNumber(s, u'.', false, value) || ParseNormalized(NormalizedFloatText(s, u'.', false), value);
}

Extended StrToFloat(StringView s, const TFormatSettings& settings) {
  Extended value = 0;
  if (!TryStrToFloat(s, value, settings))
    throw EConvertError(u"'" + String(s) + u"' is not a valid floating point value");
  return value;
}

bool TryStrToInt(StringView s, int32_t& value) {
  int64_t wide = 0;
  if (!ParseInteger(s, 32, wide)) return false;
  value = static_cast<int32_t>(wide);
  return true;
}

bool TryStrToInt64(StringView s, int64_t& value) { return ParseInteger(s, 64, value); }

int32_t StrToInt(StringView s) {
  int32_t value = 0;
  if (!TryStrToInt(s, value)) throw EConvertError(u"'" + String(s) + u"' is not a valid integer value");
  return value;
}

int64_t StrToInt64(StringView s) {
  int64_t value = 0;
  if (!TryStrToInt64(s, value)) throw EConvertError(u"'" + String(s) + u"' is not a valid integer value");
  return value;
}

}  // namespace zortf
