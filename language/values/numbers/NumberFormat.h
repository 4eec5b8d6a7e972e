// Number formats: the digits of a number text poured into a display format such as
// ###,##0.00 (sections for positive, negative and zero numbers separated by ";"), the "&"
// formats (scientific, hexadecimal, XML, duration), and alphanumeric formats.
#pragma once

#include "language/values/numbers/NamedFormats.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// The format characters, set at start-up and read-only afterwards. The decimal point of a
// format is the first character of the system decimal separator; the engine reads it from
// the settings in force at each call, so that it always agrees with the number text.
extern const vkit::UniChar uni_diese;       // "#": digit, removed when left empty
extern const vkit::UniChar uni_zeroforce;   // "0": digit, "0" when left empty
extern const vkit::UniChar uni_star;        // "*": digit, empty leading places become "*"
extern const vkit::UniChar uni_hardspace;   // "^": digit, empty leading places become spaces
extern const vkit::UniChar uni_hardspace2;  // U+00A0, the space that replaces "^"
extern const vkit::UniChar uni_semicol;     // ";": separates the sections
extern const vkit::UniChar uni_ampersand;   // "&": special formats
extern const vkit::UniChar uni_exponent;    // "e"
extern const vkit::UniChar uni_moinschar;   // "-"
vkit::UniChar uni_comma();                  // the decimal point of a format

// Applies a format to a number text (from strreel or an integer's text) in place. value,
// when given, is the number for the "&" formats (else the text is read with EvalReal).
// formats: the database's named formats (nullptr: none). Digits are never rounded; a
// number that does not fit fills the result with "<".
void TransUsing(vkit::VString& text, const vkit::VString& format, const double* value = nullptr,
                const NamedFormats* formats = nullptr);
// Pascal-string form (legacy code page; result at most 255 characters).
void transusing(unsigned char* pascalText, const unsigned char* pascalFormat);
// The engine and the "&" formats.
void transusing_sub_unicode(const NamedFormats* formats, vkit::VString& text, const vkit::VString& format,
                            const double* value);
// With a language context: a named format's text may be a string-list reference
// (transformat_sub with the context).
void TransUsing(vkit::VString& text, const vkit::VString& format, const double* value, const NamedFormats* formats,
                ILanguageContext* context);
void transusing_sub_unicode(ILanguageContext* context, const NamedFormats* formats, vkit::VString& text,
                            const vkit::VString& format, const double* value);
void transusing_sub_ampersand_unicode(vkit::VString& text, const vkit::VString& format, const double* value);

// Applies an alphanumeric format to any text in place: placeholders take the text's
// characters from the right; what does not fit is dropped from the left.
void TextTransUsing(vkit::VString& text, const vkit::VString& format);

}  // namespace q7
