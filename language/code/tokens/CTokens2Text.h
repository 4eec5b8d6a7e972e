// Writes a token formula (one line of code) back as source text: the language's symbols,
// the catalogue's command and keyword texts, table and field names, constants in their
// literal syntax and, on request, the qualified form with numbered suffixes (":C", ":P",
// ":K", table and field numbers) that reads back without the catalogue.
#pragma once

#include "language/code/tokens/TokenFormula.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VDBQ7TableProxy;

class CTokens2Text : public vkit::VObject {
 public:
  // Option bits.
  enum : unsigned {
    kNoCommentPrefix = 2,   // set while writing: further comment pieces take no "//"
    kQualifiedForm = 4,
    kVirtualNames = 8,      // names of the virtual structure
    kContinuationOutput = 16,
  };

  // The formula is borrowed; the default table names field tokens of table number 0.
  CTokens2Text(FormulaHandle formula, const VDBQ7TableProxy* defaultTable, bool unused, bool qualified,
               bool continuation);

  void SetVirtualStructMode(bool on);
  // The prefix followed by the formula's text (built on the first call).
  void GetText(vkit::VString& outText);
  // The indentation written before the text and after each continued line.
  void SetPrefix(const vkit::VString& prefix) { fPrefix = prefix; }

  // Appends the text of one token.
  static void ChampOperToString(const VDBQ7TableProxy* defaultTable, const champoper& token, vkit::VString& ioText,
                                unsigned options, const champoper* previous);
  // The method editor's style number of a token.
  static int Oper2Style(const champoper& token, const champoper* next, const champoper* previous);

 private:
  void _Compute();
  static void _AppendToken(const VDBQ7TableProxy* defaultTable, const champoper& token, vkit::VString& ioText,
                           unsigned options, const champoper* previous);

  vkit::VString fText;
  vkit::VString fPrefix;
  FormulaHandle fFormula;
  const VDBQ7TableProxy* fDefaultTable;
  unsigned fOptions = 0;
  bool fComputed = false;
  uint8_t fFirstKind = plusrien;
};

// The literal of a constant token; a quoted, escaped text literal of a token string.
void FormatConstantData(const champoper& token, vkit::VString& ioText);
void FormatConstantString(const unsigned char* tokenString, vkit::VString& ioText);
// The name of a field token: the field alone in its default table, else "[Table]Field";
// empty when the path does not resolve.
void GetFieldNameWithCy(const champoper& token, const VDBQ7TableProxy* defaultTable, vkit::VString& outName,
                        bool virtualNames = false);
inline void GetVirtualFieldNameWithCy(const champoper& token, const VDBQ7TableProxy* defaultTable,
                                      vkit::VString& outName) {
  GetFieldNameWithCy(token, defaultTable, outName, true);
}

}  // namespace q7
