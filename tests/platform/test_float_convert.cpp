#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>
#include <cstdint>
#include <limits>

#include "platform/exception.h"
#include "platform/float_convert.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

// ---- Settings the tests format with -------------------------------------------------------------

const TFormatSettings kUS{};

TFormatSettings MakeGerman() {
  TFormatSettings s;
  s.DecimalSeparator = u',';
  s.ThousandSeparator = u'.';
  s.CurrencyString = u"€";
  s.CurrencyFormat = 3;  // "1 €"
  s.NegCurrFormat = 8;   // "-1 €"
  return s;
}

TFormatSettings MakeRussian() {
  TFormatSettings s;
  s.DecimalSeparator = u',';
  s.ThousandSeparator = u'\u00A0';
  s.CurrencyString = u"₽";
  s.CurrencyFormat = 3;
  s.NegCurrFormat = 8;
  return s;
}

const TFormatSettings kGerman = MakeGerman();
const TFormatSettings kRussian = MakeRussian();

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();

// ---- FloatToStr ---------------------------------------------------------------------------------

struct GeneralCase {
  Extended value;
  const TFormatSettings* settings;
  const char* expected;
};

const GeneralCase kFloatToStr[] = {
    // fixed notation down to 0.0001; below it the exponent form
    {0.0001L, &kUS, "0.0001"},
    {0.00001L, &kUS, "1E-5"},
    {0.000123L, &kUS, "0.000123"},
    {0.0000123L, &kUS, "1.23E-5"},
    {1.5e-10L, &kUS, "1.5E-10"},
    // fixed notation up to 15 integer digits; from 16 the exponent form
    {999999999999999.0L, &kUS, "999999999999999"},
    {1e15L, &kUS, "1E15"},
    {1e16L, &kUS, "1E16"},
    {123456789012345678.0L, &kUS, "1.23456789012346E17"},
    {1e100L, &kUS, "1E100"},
    // 15 significant digits, trailing zeros dropped, no point for whole numbers
    {0.1 + 0.2, &kUS, "0.3"},
    {1.0L / 3, &kUS, "0.333333333333333"},
    {2.0L / 3, &kUS, "0.666666666666667"},
    {-123.456L, &kUS, "-123.456"},
    {100.0L, &kUS, "100"},
    {0.5L, &kUS, "0.5"},
    {0.9999999999999999L, &kUS, "1"},
    {-0.0L, &kUS, "0"},
    {0.0L, &kUS, "0"},
    // the settings' decimal separator
    {-2.5L, &kGerman, "-2,5"},
    {1.25e-7L, &kGerman, "1,25E-7"},
    // not numbers
    {kInf, &kUS, "INF"},
    {-kInf, &kUS, "-INF"},
    {kNaN, &kUS, "NAN"},
};

TEST(FloatToStr, GeneralFormAcrossMagnitudes) {
  for (const auto& c : kFloatToStr)
    EXPECT_EQ(Utf8(FloatToStr(c.value, *c.settings)), c.expected) << static_cast<double>(c.value);
}

// ---- FloatToStrF --------------------------------------------------------------------------------

struct FormatCase {
  Extended value;
  TFloatFormat format;
  int precision;
  int digits;
  const TFormatSettings* settings;
  const char* expected;
};

const FormatCase kFloatToStrF[] = {
    // ffGeneral: `precision` significant digits, `digits` the least exponent digits
    {123.456L, ffGeneral, 4, 0, &kUS, "123.5"},
    {123.456L, ffGeneral, 2, 0, &kUS, "1.2E2"},  // three integer digits exceed the precision
    {123456.0L, ffGeneral, 4, 0, &kUS, "1.235E5"},
    {123456.0L, ffGeneral, 4, 2, &kUS, "1.235E05"},
    {0.00001234L, ffGeneral, 3, 4, &kUS, "1.23E-0005"},
    {0.00001234L, ffGeneral, 3, 9, &kUS, "1.23E-0005"},  // at most 4
    {1.5L, ffGeneral, 1, 0, &kUS, "2"},
    {1.5L, ffGeneral, 30, 0, &kUS, "1.5"},  // at most 18
    {1.0L / 3, ffGeneral, 18, 0, &kUS, "0.333333333333333333"},

    // ffExponent: `precision` digits in all, kept with trailing zeros; a signed exponent
    {1234.5L, ffExponent, 4, 2, &kUS, "1.235E+03"},
    {1234.5L, ffExponent, 4, 0, &kUS, "1.235E+3"},
    {1234.5L, ffExponent, 8, 4, &kUS, "1.2345000E+0003"},
    {-0.000123L, ffExponent, 3, 4, &kUS, "-1.23E-0004"},
    {9.9999L, ffExponent, 3, 2, &kUS, "1.00E+01"},
    {1.0L, ffExponent, 1, 0, &kUS, "1E+0"},
    {0.0L, ffExponent, 4, 2, &kUS, "0.000E+00"},
    {1234.5L, ffExponent, 4, 2, &kGerman, "1,235E+03"},

    // ffFixed: `digits` decimals, at most `precision` significant digits, then zeros
    {345.6789L, ffFixed, 5, 3, &kUS, "345.680"},
    {345.6789L, ffFixed, 15, 2, &kUS, "345.68"},
    {345.6789L, ffFixed, 15, 0, &kUS, "346"},
    {0.5L, ffFixed, 15, 0, &kUS, "1"},
    {2.5L, ffFixed, 15, 0, &kUS, "3"},
    {-2.5L, ffFixed, 15, 0, &kUS, "-3"},
    {0.125L, ffFixed, 15, 2, &kUS, "0.13"},   // half away from zero, not to even
    {1.005, ffFixed, 15, 2, &kUS, "1.00"},    // the double is 1.00499999999999989...
    {0.045L, ffFixed, 15, 3, &kUS, "0.045"},
    {0.0L, ffFixed, 15, 2, &kUS, "0.00"},
    {-0.001L, ffFixed, 15, 2, &kUS, "0.00"},  // rounds to zero: no sign
    {1.5L, ffFixed, 15, 25, &kUS, "1.500000000000000000"},  // at most 18 decimals
    // more integer digits than `precision`: the general form
    {123456789012345.0L, ffFixed, 15, 2, &kUS, "123456789012345.00"},
    {1234567890123456.0L, ffFixed, 15, 2, &kUS, "1.23456789012346E15"},
    {1e20L, ffFixed, 15, 2, &kUS, "1E20"},
    {1234.5L, ffFixed, 15, 2, &kGerman, "1234,50"},

    // ffNumber: ffFixed with thousands separators
    {1234567.891L, ffNumber, 15, 2, &kUS, "1,234,567.89"},
    {-1234567.891L, ffNumber, 15, 2, &kUS, "-1,234,567.89"},
    {999.999L, ffNumber, 15, 2, &kUS, "1,000.00"},
    {999.994L, ffNumber, 15, 2, &kUS, "999.99"},
    {123.0L, ffNumber, 15, 0, &kUS, "123"},
    {0.5L, ffNumber, 15, 1, &kUS, "0.5"},
    {1234567.891L, ffNumber, 15, 2, &kGerman, "1.234.567,89"},
    {1234567.891L, ffNumber, 15, 2, &kRussian, "1\u00A0234\u00A0567,89"},

    // ffCurrency: the settings' currency string, placement and negative form
    {1234.5L, ffCurrency, 15, 2, &kUS, "$1,234.50"},
    {-1234.5L, ffCurrency, 15, 2, &kUS, "($1,234.50)"},
    {0.0L, ffCurrency, 15, 2, &kUS, "$0.00"},
    {1234.5L, ffCurrency, 15, 0, &kUS, "$1,235"},
    {1234.5L, ffCurrency, 15, 2, &kGerman, "1.234,50 €"},
    {-1234.5L, ffCurrency, 15, 2, &kGerman, "-1.234,50 €"},
    {1234.5L, ffCurrency, 15, 2, &kRussian, "1\u00A0234,50 ₽"},
    {-1234.5L, ffCurrency, 15, 2, &kRussian, "-1\u00A0234,50 ₽"},

    // not numbers, in every form
    {kInf, ffFixed, 15, 2, &kUS, "INF"},
    {-kInf, ffNumber, 15, 2, &kUS, "-INF"},
    {kNaN, ffExponent, 15, 2, &kUS, "NAN"},
};

TEST(FloatToStrF, EachFormAtSeveralPrecisionsAndDigits) {
  for (const auto& c : kFloatToStrF)
    EXPECT_EQ(Utf8(FloatToStrF(c.value, c.format, c.precision, c.digits, *c.settings)), c.expected)
        << static_cast<double>(c.value) << " format " << int(c.format) << " precision " << c.precision
        << " digits " << c.digits;
}

// The value is written with 18 significant digits first and that text is rounded: a long double
// just below 0.125 reads 0.125000000000000000 and then rounds up.
TEST(FloatToStrF, RoundsTheEighteenDigitTextNotTheBinaryValue) {
  const Extended justBelow = 0.1249999999999999999L;
  ASSERT_LT(justBelow, 0.125L);
  EXPECT_EQ(Utf8(FloatToStrF(justBelow, ffFixed, 15, 2, kUS)), "0.13");
  EXPECT_EQ(Utf8(FormatFloat(u"0.00", justBelow, kUS)), "0.13");
}

struct CurrencyFormCase {
  int format;
  const char* positive;  // CurrencyFormat `format` (0..3)
  const char* negative;  // NegCurrFormat `format`
};

// Every placement of "$" around 1.50, as Windows numbers them.
const CurrencyFormCase kCurrencyForms[] = {
    {0, "$1.50", "($1.50)"}, {1, "1.50$", "-$1.50"},   {2, "$ 1.50", "$-1.50"},  {3, "1.50 $", "$1.50-"},
    {4, nullptr, "(1.50$)"}, {5, nullptr, "-1.50$"},   {6, nullptr, "1.50-$"},   {7, nullptr, "1.50$-"},
    {8, nullptr, "-1.50 $"}, {9, nullptr, "-$ 1.50"},  {10, nullptr, "1.50 $-"}, {11, nullptr, "$ 1.50-"},
    {12, nullptr, "$ -1.50"}, {13, nullptr, "1.50- $"}, {14, nullptr, "($ 1.50)"}, {15, nullptr, "(1.50 $)"},
};

// "%.17Le" of v as FloatToStrF's exponent form writes it: d.ddd...E+X, the exponent unpadded.
std::string PrintfEighteen(Extended v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17Le", v);
  std::string expected(text, v < 0 ? 20 : 19);
  const int exponent = std::atoi(text + (v < 0 ? 21 : 20));
  return expected + (exponent < 0 ? "E-" : "E+") + std::to_string(std::abs(exponent));
}

// The eighteen significant digits every conversion starts from are those printf gives ("%.17Le",
// rounded to nearest, ties to even), for the fast integer path as well as the printf path: across
// magnitudes, for values that are not doubles, and for exact ties at the eighteenth digit.
TEST(FloatToStrF, EighteenDigitsAreThoseOfPrintf) {
  std::vector<Extended> values = {1.0L, 0.1L, 34.8L, 417.6L, 2.675L, 1e17L, 1e18L - 1, 999999999999999999.5L,
                                  123456789012345678.5L, 0.5L, 0.0123456789L, 7.0L / 3, 1e-300L, 1e300L};
  uint64_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    const Extended unit = static_cast<Extended>(seed >> 11) / static_cast<Extended>(1ull << 53);
    values.push_back(std::ldexp(unit + 0.5L, static_cast<int>(seed % 140) - 70));
    values.push_back(static_cast<Extended>(seed % 100000000) / 100 + 1.0L / 3);
  }
  for (Extended v : values) ASSERT_EQ(Utf8(FloatToStrF(v, ffExponent, 18, 0, kUS)), PrintfEighteen(v));
}

// Formatting what FloatToStr writes, read back, is FloatToStrFOfGeneralText of the value: across
// magnitudes, at ties of the fifteenth and of the last shown digit, and where 15 digits carry into
// a new one; in every format, precision and number of decimals.
TEST(FloatToStrF, OfGeneralTextIsTheFormatOfTheTextReadBack) {
  std::vector<Extended> values = {0.0L,    -0.0L,  0.005L,   2.675L,  1.005L,   0.125L,   9.995L,   999999999999999.5L,
                                  99.9999999999999999L,  1e15L,   1e-5L,    12345.678L, 1e300L, 4.9e-324L,
                                  0.1249999999999999999L, 7.0L / 3, 123456789012345678.0L};
  uint64_t seed = 4242;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    const Extended unit = static_cast<Extended>(seed >> 11) / static_cast<Extended>(1ull << 53);
    values.push_back(static_cast<double>(std::ldexp(unit + 0.5L, static_cast<int>(seed % 120) - 60)));
    values.push_back(static_cast<double>(seed % 10000000) / 1000);  // three decimals: ties at two
    values.push_back(static_cast<Extended>(seed % 100000) / 100 + 1.0L / 3);
  }
  for (const TFormatSettings* s : {&kUS, &kGerman})
    for (Extended magnitude : values)
      for (Extended v : {magnitude, -magnitude}) {
        const Extended reread = StrToFloat(FloatToStr(v, *s), *s);
        for (TFloatFormat f : {ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency})
          for (int precision : {2, 7, 15, 18})
            for (int digits : {0, 2, 4})
              ASSERT_EQ(Utf8(FloatToStrFOfGeneralText(v, f, precision, digits, *s)),
                        Utf8(FloatToStrF(reread, f, precision, digits, *s)))
                  << static_cast<double>(v) << " format " << int(f) << " precision " << precision << " digits " << digits;
      }
}

TEST(FloatToStrF, CurrencyPlacementsAndNegativeForms) {
  for (const auto& c : kCurrencyForms) {
    TFormatSettings s;
    s.NegCurrFormat = static_cast<unsigned char>(c.format);
    EXPECT_EQ(Utf8(FloatToStrF(-1.5L, ffCurrency, 15, 2, s)), c.negative) << "NegCurrFormat " << c.format;
    if (c.positive != nullptr) {
      s.CurrencyFormat = static_cast<unsigned char>(c.format);
      EXPECT_EQ(Utf8(FloatToStrF(1.5L, ffCurrency, 15, 2, s)), c.positive) << "CurrencyFormat " << c.format;
    }
  }
}

// ---- FormatFloat --------------------------------------------------------------------------------

struct PictureCase {
  const char16_t* format;
  Extended value;
  const TFormatSettings* settings;
  const char* expected;
};

const PictureCase kFormatFloat[] = {
    // "#,##0.00": grouped integer part, always two decimals
    {u"#,##0.00", 1234.567L, &kUS, "1,234.57"},
    {u"#,##0.00", -1234.567L, &kUS, "-1,234.57"},
    {u"#,##0.00", 1234567.891L, &kUS, "1,234,567.89"},
    {u"#,##0.00", 0.0L, &kUS, "0.00"},
    {u"#,##0.00", 0.5L, &kUS, "0.50"},
    {u"#,##0.00", 0.005, &kUS, "0.01"},
    {u"#,##0.00", -0.004L, &kUS, "0.00"},
    {u"#,##0.00", 999.995L, &kUS, "1,000.00"},
    {u"#,##0.00", 1234567.891L, &kGerman, "1.234.567,89"},
    {u"#,##0.00", 1234567.891L, &kRussian, "1\u00A0234\u00A0567,89"},
    {u"#,##0", 999.5L, &kUS, "1,000"},
    // "0000": zero-padded whole numbers; more digits than placeholders are all written
    {u"0000", 12.0L, &kUS, "0012"},
    {u"0000", 12345.0L, &kUS, "12345"},
    {u"0000", 0.0L, &kUS, "0000"},
    {u"0000", 2.5L, &kUS, "0003"},
    {u"0000", -7.0L, &kUS, "-0007"},
    // "0.00"
    {u"0.00", 3.14159L, &kUS, "3.14"},
    {u"0.00", 2.675, &kUS, "2.67"},  // the double is 2.67499999999999982...
    {u"0.00", -0.5L, &kUS, "-0.50"},
    {u"0.00", 1234.5L, &kGerman, "1234,50"},
    // "#.##": nothing forced, so zero is empty and a fraction has no leading zero
    {u"#.##", 0.0L, &kUS, ""},
    {u"#.##", 0.5L, &kUS, ".5"},
    {u"#.##", 12.3L, &kUS, "12.3"},
    {u"#.##", 12.346L, &kUS, "12.35"},
    {u"#.##", 12.345, &kUS, "12.35"},  // the double is 12.34500000000000064...
    {u"#.##", 1.005, &kUS, "1"},       // the double is 1.00499999999999989...
    {u"#.##", 7.0L, &kUS, "7"},
    {u"#.###", 0.005L, &kUS, ".005"},
    // the forced range runs from the first '0' to the last one
    {u"0#.#0", 0.5L, &kUS, "00.50"},
    {u"#.0#", 0.0L, &kUS, ".0"},
    // placement of the decimal point and the thousands flag
    {u".00", 12.5L, &kUS, "12.50"},
    {u"0,000", 12.0L, &kUS, "0,012"},
    {u"0.0.0", 1.25L, &kUS, "1.25"},  // only the first '.' counts
    {u"#", 0.5L, &kUS, "1"},
    {u"000-00", 12345.0L, &kUS, "123-45"},
    // exponents: as many significant digits as placeholders, the sign as asked
    {u"0.00E+00", 1234.5L, &kUS, "1.23E+03"},
    {u"0.00E+00", 1235.0L, &kUS, "1.24E+03"},
    {u"0.00E+00", -1234.5L, &kUS, "-1.23E+03"},
    {u"0.00E+00", 0.000123L, &kUS, "1.23E-04"},
    {u"0.00E+00", 0.0L, &kUS, "0.00E+00"},
    {u"0.00E-00", 1234.5L, &kUS, "1.23E03"},
    {u"0.00E-00", 0.000123L, &kUS, "1.23E-04"},
    {u"00.0e+0", 12345.0L, &kUS, "12.3e+3"},
    {u"#.###E+0", 1000.0L, &kUS, "1E+3"},
    {u"0.0E+0000", 5.0L, &kUS, "5.0E+0000"},
    {u"0.00E+00", 1234.5L, &kGerman, "1,23E+03"},
    // quoted text, in either quote, with format characters inside left alone
    {u"\"Total: \"#,##0.00\" EUR\"", 1234.5L, &kUS, "Total: 1,234.50 EUR"},
    {u"'#'0", 5.0L, &kUS, "#5"},
    {u"\"a;b\" 0", 5.0L, &kUS, "a;b 5"},
    {u"\"$\"0.00", -5.0L, &kUS, "-$5.00"},
    {u"0 'pcs'", 12.0L, &kUS, "12 pcs"},
    // sections: positive; negative; zero
    {u"#,##0.00;(#,##0.00);\"zero\"", 1234.5L, &kUS, "1,234.50"},
    {u"#,##0.00;(#,##0.00);\"zero\"", -1234.5L, &kUS, "(1,234.50)"},
    {u"#,##0.00;(#,##0.00);\"zero\"", 0.0L, &kUS, "zero"},
    {u"#,##0.00;(#,##0.00);\"zero\"", -0.001L, &kUS, "zero"},  // shown as zero: the zero section
    {u"0.00;(0.00)", 0.0L, &kUS, "0.00"},                      // two sections: zero is positive
    {u"0.00;(0.00)", -5.0L, &kUS, "(5.00)"},
    {u"0.00;(0.00)", -0.001L, &kUS, "0.00"},
    {u"0.00;;\"zero\"", -5.0L, &kUS, "-5.00"},  // an empty section means the positive one
    {u"0.00;;\"zero\"", 0.0L, &kUS, "zero"},
    {u"0.00;-0.00;", 0.0L, &kUS, "0.00"},
    {u"0;(0);z;w", -5.0L, &kUS, "(5)"},  // a fourth section is ignored
    {u"0;(0);z;w", 0.0L, &kUS, "z"},
    // empty format, or too many integer digits without an exponent: the general form
    {u"", 1.5L, &kUS, "1.5"},
    {u";0", 1.5L, &kUS, "1.5"},
    {u"0", 123456789012345678.0L, &kUS, "123456789012345678"},
    {u"0", 1e18L, &kUS, "1E18"},
    {u"0.00", kInf, &kUS, "INF"},
    {u"0.00", kNaN, &kUS, "NAN"},
};

TEST(FormatFloat, PictureFormats) {
  for (const auto& c : kFormatFloat)
    EXPECT_EQ(Utf8(FormatFloat(c.format, c.value, *c.settings)), c.expected)
        << Utf8(c.format) << " with " << static_cast<double>(c.value);
}

// ---- StrToFloat ---------------------------------------------------------------------------------

struct ParseFloatCase {
  const char16_t* text;
  const TFormatSettings* settings;
  Extended expected;
};

const ParseFloatCase kValidFloats[] = {
    {u"1.5", &kUS, 1.5L},
    {u"0", &kUS, 0.0L},
    {u"0.1", &kUS, 0.1L},
    {u"  -1.5e3  ", &kUS, -1500.0L},
    {u"+.5", &kUS, 0.5L},
    {u"5.", &kUS, 5.0L},
    {u"1E-2", &kUS, 0.01L},
    {u"1e+2", &kUS, 100.0L},
    {u"123456789012345678", &kUS, 123456789012345678.0L},
    {u"1e-5000", &kUS, 0.0L},  // below the smallest Extended: zero
    {u"1,5", &kGerman, 1.5L},
    {u"-0,25E1", &kRussian, -2.5L},
};

TEST(StrToFloat, AcceptsTheRuntimeLibrarysGrammar) {
  for (const auto& c : kValidFloats) {
    EXPECT_EQ(StrToFloat(c.text, *c.settings), c.expected) << Utf8(c.text);
    Extended value = -1;
    EXPECT_TRUE(TryStrToFloat(c.text, value, *c.settings)) << Utf8(c.text);
    EXPECT_EQ(value, c.expected) << Utf8(c.text);
  }
}

struct BadTextCase {
  const char16_t* text;
  const TFormatSettings* settings;
};

const BadTextCase kInvalidFloats[] = {
    {u"abc", &kUS},   {u"", &kUS},       {u" ", &kUS},      {u".", &kUS},       {u"-", &kUS},
    {u"1e", &kUS},    {u"1e+", &kUS},    {u"--1", &kUS},    {u"1.2.3", &kUS},   {u"1 000", &kUS},
    {u"1,000", &kUS}, {u"$10", &kUS},    {u"1e5000", &kUS}, {u"INF", &kUS},     {u"1.5x", &kUS},
    {u"\t1.5", &kUS}, {u"1.5", &kGerman}, {u"1.000,5", &kGerman},
};

// Every number text reads as the nearest Extended, as the C library's strtold reads it, whatever
// the number of digits and the exponent.
TEST(StrToFloat, ReadsTheNearestValueAsStrtoldDoes) {
  std::vector<std::string> texts = {"0", "-0", "0.05", "100", "2.675", "34.8", "1e5", "-7.5E-3", "123456789012345678",
                                    "1234567890123456789", "12345678901234567890", "0.1e-27", "1e27", "1e28",
                                    "9.99999999999999999e-5", "4.9406564584124654e-324"};
  uint64_t seed = 99;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    std::string digits = std::to_string(seed >> (seed % 40));
    const size_t point = seed % (digits.size() + 1);
    std::string text = digits.substr(0, point) + (point < digits.size() ? "." + digits.substr(point) : "");
    if (text.front() == '.') text.insert(0, "0");
    if (seed % 3 == 0) text += "e" + std::to_string(static_cast<int>(seed % 61) - 30);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    Extended value = 0;
    ASSERT_TRUE(TryStrToFloat(Utf8ToString(text), value, kUS)) << text;
    const Extended expected = std::strtold(text.c_str(), nullptr);
    ASSERT_TRUE(value == expected && std::signbit(value) == std::signbit(expected)) << text;
    // Written out right after it was read, the number has the same digits as any other.
    if (value != 0) {
      ASSERT_EQ(Utf8(FloatToStrF(value, ffExponent, 18, 0, kUS)), PrintfEighteen(value)) << text;
    }
  }
}

TEST(StrToFloat, RejectsOtherText) {
  for (const auto& c : kInvalidFloats) {
    EXPECT_THROW_MSG(StrToFloat(c.text, *c.settings), EConvertError,
                     u"'" + String(c.text) + u"' is not a valid floating point value");
    Extended value = 7;
    EXPECT_FALSE(TryStrToFloat(c.text, value, *c.settings)) << Utf8(c.text);
    EXPECT_EQ(value, 7) << Utf8(c.text);
  }
  EXPECT_THROW_MSG(StrToFloat(u"abc", kUS), EConvertError, "'abc' is not a valid floating point value");
}

// What is written can be read back to the same digits.
TEST(StrToFloat, ReadsBackWhatFloatToStrWrites) {
  for (Extended v : {0.1L + 0.2L, -123.456L, 1e-5L, 1.23456789012346e17L, 6.02214076e23L}) {
    for (const TFormatSettings* s : {&kUS, &kGerman}) {
      const String text = FloatToStr(v, *s);
      EXPECT_EQ(Utf8(FloatToStr(StrToFloat(text, *s), *s)), Utf8(text));
    }
  }
}

// GeneralTextNumber is what StrToFloat reads from FloatToStr's text, and the whole number that text
// is ("-" and digits alone), over sums of prices as an accumulator makes them, the boundaries of the
// fixed and exponent forms, and random bit patterns. Where it declines, the text is needed.
TEST(GeneralTextNumber, IsWhatTheGeneralTextReadsBackAs) {
  std::vector<Extended> values = {0,      -0.0L,  0.1L + 0.2L, 1,       -1,     1e15L,  999999999999999.0L,
                                  1e16L,  1e15L + 0.5L, 123456789012345.6L, 0.001L, 0.0001L, 0.00001L,
                                  1e-27L, 1e-30L, 1e27L,  1e30L,  9.2233720368547758e18L, -5e-324L,
                                  std::numeric_limits<Extended>::max(), std::numeric_limits<Extended>::denorm_min()};
  Extended sum = 0;
  for (int i = 0; i < 20000; ++i) {
    sum = StrToFloat(FloatToStr(sum, kUS), kUS) + static_cast<double>(i % 5000 + 100) * (i % 60 + 1) / 100;
    values.push_back(sum);
    values.push_back(-sum / 7);
  }
  uint64_t bits = 88172645463325252ULL;
  for (int i = 0; i < 20000; ++i) {
    bits ^= bits << 13, bits ^= bits >> 7, bits ^= bits << 17;
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    values.push_back(d);
  }
  int declined = 0;
  for (const Extended v : values) {
    Extended readBack = -1;
    std::optional<int64_t> whole;
    const String text = FloatToStr(v, kUS);
    if (!GeneralTextNumber(v, readBack, whole)) {
      ++declined;
      continue;
    }
    const Extended expected = StrToFloat(text, kUS);
    EXPECT_TRUE(readBack == expected && std::signbit(readBack) == std::signbit(expected)) << Utf8(text);
    const bool digitsAlone = text.find_first_not_of(u"-0123456789") == String::npos;
    EXPECT_EQ(whole.has_value(), digitsAlone) << Utf8(text);
    if (whole) {
      EXPECT_EQ(IntToStr(*whole), text);
    }
  }
  // Only texts beyond one exact step (exponents past 27, NaN and infinities) are declined.
  EXPECT_LT(declined, static_cast<int>(values.size()) / 2);
}

// ---- StrToInt, StrToInt64 -----------------------------------------------------------------------

struct IntCase {
  const char16_t* text;
  int64_t expected;
};

const IntCase kValidInts[] = {
    {u"123", 123},
    {u"  42", 42},
    {u"-17", -17},
    {u"+5", 5},
    {u"007", 7},
    // hexadecimal after '$', 'x' or "0x", any case
    {u"$FF", 255},
    {u"$ff", 255},
    {u"0x1f", 31},
    {u"0X1F", 31},
    {u"x10", 16},
    {u"-$10", -16},
    // the limits, side by side
    {u"2147483647", 2147483647},
    {u"-2147483648", -2147483647 - 1},
    {u"$7FFFFFFF", 2147483647},
    {u"$FFFFFFFF", -1},  // hexadecimal fills the whole width
    {u"$80000000", -2147483647 - 1},
};

const char16_t* const kInvalidInts[] = {
    u"12.5", u"12 ", u"", u" ", u"abc", u"1e3", u"- 5", u"--5", u"+", u"$", u"0x", u"$G",
    u"2147483648", u"-2147483649", u"$100000000", u"1,000",
};

TEST(StrToInt, ValidText) {
  for (const auto& c : kValidInts) {
    EXPECT_EQ(StrToInt(c.text), c.expected) << Utf8(c.text);
    int32_t value = 0;
    EXPECT_TRUE(TryStrToInt(c.text, value)) << Utf8(c.text);
    EXPECT_EQ(value, c.expected) << Utf8(c.text);
  }
}

TEST(StrToInt, InvalidText) {
  for (const char16_t* text : kInvalidInts) {
    EXPECT_THROW_MSG(StrToInt(text), EConvertError, u"'" + String(text) + u"' is not a valid integer value");
    int32_t value = 9;
    EXPECT_FALSE(TryStrToInt(text, value)) << Utf8(text);
    EXPECT_EQ(value, 9);
  }
  EXPECT_THROW_MSG(StrToInt(u"12.5"), EConvertError, "'12.5' is not a valid integer value");
}

const IntCase kValidInt64s[] = {
    {u"9223372036854775807", INT64_MAX},
    {u"-9223372036854775808", INT64_MIN},
    {u"2147483648", 2147483648LL},  // beyond 32 bits
    {u"$FFFFFFFFFFFFFFFF", -1},
    {u"0x7fffffffffffffff", INT64_MAX},
    {u" -42", -42},
};

const char16_t* const kInvalidInt64s[] = {
    u"9223372036854775808", u"-9223372036854775809", u"$10000000000000000", u"12.5", u"", u"1 ",
};

TEST(StrToInt64, ValidAndInvalidText) {
  for (const auto& c : kValidInt64s) {
    EXPECT_EQ(StrToInt64(c.text), c.expected) << Utf8(c.text);
    int64_t value = 0;
    EXPECT_TRUE(TryStrToInt64(c.text, value)) << Utf8(c.text);
    EXPECT_EQ(value, c.expected);
  }
  for (const char16_t* text : kInvalidInt64s) {
    EXPECT_THROW_MSG(StrToInt64(text), EConvertError, u"'" + String(text) + u"' is not a valid integer value");
    int64_t value = 9;
    EXPECT_FALSE(TryStrToInt64(text, value)) << Utf8(text);
    EXPECT_EQ(value, 9);
  }
}

}  // namespace
