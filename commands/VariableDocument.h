// The variable document: one record per variable, [value kind][0][payload], ended by the
// record [5][0] (which is also the record of an undefined variable). Integers are
// big-endian; reals are the 10-byte extended form; Unicode text is a 32-bit count of
// UTF-16 units, each big-endian. Reading checks every length against what remains.
#pragma once

#include <cstdint>
#include <string>

#include "language/values/cell/ChampVar.h"
#include "language/values/dates/Datum.h"
#include "platform/bedrock/json/VJSONValue.h"

namespace q7 {

// The kind of the document's files ("<prefix>.q7.variableFile").
inline constexpr const char* kVariableFileKind = "com.q7.variableFile";
constexpr uint8_t kVariableDocumentEnd = kCV_Undefined;

// One record as read: the kind and the value its payload holds.
struct VariableRecord {
  uint8_t fKind = kVariableDocumentEnd;
  Real fReal = 0;
  datum fDate;
  bool fBool = false;
  sLONG fLong = 0;
  std::string fBytes;     // legacy text (Mac bytes), fixed string, picture or BLOB bytes
  std::u16string fUnits;  // Unicode text
  vkit::VJSONValue fJSON;  // object or collection (records of the channel only)
};

// Appends the record of the value (only the header for kinds without a payload).
// False when the value could not be turned into bytes (a picture: no serialized form here).
bool AppendVariableRecord(const champvar& value, std::string& out);
// Reads the record at pos and moves past it; false when the bytes end inside it.
bool ReadVariableRecord(const std::string& document, size_t& pos, VariableRecord& out);

}  // namespace q7
