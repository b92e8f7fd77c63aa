// Numbers to text and back, as the runtime library's SysUtils does it: the general, exponent, fixed,
// number and currency forms, picture formats ("#,##0.00"), and the parsing of floating-point and
// integer text. Extended is long double; every function takes the settings it formats with.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/format_settings.h"
#include "platform/ustring.h"

namespace zortf {

using Extended = long double;

enum TFloatFormat : unsigned char { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// General form with 15 significant digits: FloatToStrF(value, ffGeneral, 15, 0, settings).
String FloatToStr(Extended value, const TFormatSettings& settings);

// `precision` is the number of significant digits (1..18); `digits` is the minimum number of
// exponent digits for ffGeneral and ffExponent (0..4) and the number of decimals for ffFixed,
// ffNumber and ffCurrency (0..18). Values outside these ranges are taken as the nearest bound.
// Infinities and NaN give "INF", "-INF" and "NAN".
String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& settings);

// FloatToStrF of the number that FloatToStr(value) writes, read back (15 significant digits),
// without the text: for a finite value, FloatToStrF(StrToFloat(FloatToStr(value, s), s), ...) when
// both use the same decimal separator.
String FloatToStrFOfGeneralText(Extended value, TFloatFormat format, int precision, int digits,
                                const TFormatSettings& settings);

// The number FloatToStr(value) writes (with '.' as its decimal separator), as StrToFloat reads it
// back, and the whole number it is when that text is one ("-" and digits alone), without the text.
// False where only the text can tell: a value that is not finite, or a text StrToFloat reads
// otherwise than in one exact step.
bool GeneralTextNumber(Extended value, Extended& readBack, std::optional<int64_t>& whole);

// Fixed notation at any magnitude: the value's 18 significant digits rounded half away from zero to
// `decimals` decimals (none when 0 or less), zeros where the value has no more digits; a '-' only
// for a value that does not round to zero. FloatToStrF's ffFixed turns to the general form instead
// once the integer part has more digits than the precision.
String FloatToFixed(Extended value, int decimals, const TFormatSettings& settings);

// A picture format: digit placeholders '0' and '#', the decimal point '.', the thousands flag ',',
// exponents "E+00" / "E-00" / "e+0" / "e-0", quoted text ('..' or ".."), and up to three sections
// for positive, negative and zero values separated by ';'. An empty format, or a value with more
// than 18 integer digits under a format without exponent, gives the general form.
String FormatFloat(StringView format, Extended value, const TFormatSettings& settings);

// Text to a floating-point value: blanks around, a sign, digits with the settings' decimal
// separator, an exponent. StrToFloat raises EConvertError "'<s>' is not a valid floating point
// value"; TryStrToFloat leaves `value` untouched on failure.
Extended StrToFloat(StringView s, const TFormatSettings& settings);
bool TryStrToFloat(StringView s, Extended& value, const TFormatSettings& settings);

// The runtime library's Val for reals: leading blanks, a sign, digits with '.' as the decimal point
// (on either side of it), an exponent; nothing may follow. False where the text is not such a
// number in full or lies beyond the range of Extended; `value` is then untouched.
bool ValFloat(StringView s, Extended& value);

// Text to an integer: leading blanks, a sign, decimal digits or hexadecimal ones after '$', 'x' or
// "0x" (hexadecimal may use the full unsigned width: "$FFFFFFFF" is -1). Nothing may follow the
// digits. StrToInt/StrToInt64 raise EConvertError "'<s>' is not a valid integer value".
int32_t StrToInt(StringView s);
int64_t StrToInt64(StringView s);
bool TryStrToInt(StringView s, int32_t& value);
bool TryStrToInt64(StringView s, int64_t& value);

}  // namespace zortf
