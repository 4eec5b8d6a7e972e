// Writes JSON values as text. Numbers take the shortest text that reads back to the same
// double (integers without a fraction); NaN and infinities, which JSON cannot express, are
// written null; undefined members are left out and undefined array elements are written
// null, as JavaScript does. Strings escape quotes, backslashes and control characters,
// and a lone surrogate is written as a \u escape so that the text stays valid Unicode.
// An object or array met again inside itself fails with VE_JSON_CYCLE, and nesting
// deeper than kMaxDepth with VE_JSON_TOO_DEEP; errors are pushed on the task's error
// stack and the out text is then left empty.
#pragma once

#include <string>
#include <vector>

#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/kernel/VObject.h"

namespace vkit {

class VJSONObject;
class VJSONArray;

enum EJSONWriterOptions : uLONG {
  // A value that has no JSON text (undefined on its own) is an error (VE_JSON_NO_TEXT)
  // rather than the empty text.
  kJSONWriterStrict = 1,
  // Writes "/" as "\/" (for text embedded in HTML script elements).
  kJSONWriterEscapeSlash = 2,
  // Line breaks and one tab per level; ": " between a name and its value.
  kJSONWriterPrettyPrint = 8,
};

class VJSONWriter : public VObject {
 public:
  static constexpr sLONG kMaxDepth = 1024;

  explicit VJSONWriter(uLONG options = 0) : fOptions(options) {}
  ~VJSONWriter() override = default;

  uLONG GetOptions() const { return fOptions; }
  bool IsPrettyPrint() const { return (fOptions & kJSONWriterPrettyPrint) != 0; }

  // The text of a value, an object or an array (none gives "null").
  VError StringifyValue(const VJSONValue& value, VString& out);
  VError StringifyObject(const VJSONObject* object, VString& out);
  VError StringifyArray(const VJSONArray* array, VString& out);

  // Appends a value's text at the current level: for objects that write themselves.
  VError AppendValue(const VJSONValue& value, std::u16string& out);
  // Appends a string in quotes with its escapes.
  void AppendString(std::u16string_view text, std::u16string& out) const;
  // Appends a number's text.
  static void AppendNumber(Real n, std::u16string& out);

  // Indentation for callers that assemble a container's text element by element: raise
  // the level, prefix each element with InsertIndentString, end the last one with
  // AppendIndentString (the closing line, one level less), then lower the level.
  // Without pretty printing they do nothing.
  void IncrementLevel() { ++fLevel; }
  void DecrementLevel() { if (fLevel > 0) --fLevel; }
  sLONG GetLevel() const { return fLevel; }
  void InsertIndentString(VString& text) const;
  void AppendIndentString(VString& text) const;

 private:
  // The text being written, through a raw cursor: room is made once per token rather than
  // checked for each unit.
  class Sink;
  VError _Value(const VJSONValue& value, Sink& out);
  VError _Object(const VJSONObject* object, Sink& out);
  VError _Array(const VJSONArray* array, Sink& out);
  void _String(std::u16string_view text, Sink& out) const;
  VError _Enter(const void* container);
  void _Leave() { fVisiting.pop_back(); }
  void _NewLine(Sink& out, sLONG level) const;
  VError _Finish(VError err, std::u16string& text, VString& out);

  uLONG fOptions;
  sLONG fLevel = 0;
  // The objects and arrays being written, outermost first: a cycle shows up as a repeat.
  std::vector<const void*> fVisiting;
};

}  // namespace vkit
