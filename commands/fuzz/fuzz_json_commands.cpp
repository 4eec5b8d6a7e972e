// Feeds arbitrary bytes to the JSON commands: the parse command (in each result kind, with
// and without the record of paths and lines), stringify of what it read, and validation.
// The first byte chooses: bit 0 validation (the rest is "schema NUL value"), else parse
// with the result kind from bits 1-2 and the star from bit 3. Nothing may crash, leak or
// loop, and stringifying what was read, parsed again and stringified, gives the same text.
#include <cstring>
#include <string>
#include <vector>

#include "commands/JSONCommands.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "platform/bedrock/errors/VErrorContext.h"

using namespace q7;

namespace {

void _Check(bool condition) {
  if (!condition) __builtin_trap();
}

// One command call on value cells (no process: the handlers take their defaults).
struct Call {
  explicit Call(sLONG command) { fLink.fCommand = command; }
  ~Call() {
    for (champvar& c : fCells) effcv(c);
    effcv(fResult);
  }
  void AddText(const std::string& utf8) {
    champvar c;
    vkit::VString text;
    text.FromUTF8(utf8);
    VStringToCV(text, c);
    fCells.push_back(c);
  }
  void AddLong(sLONG n) {
    champvar c;
    BuildEmptyCV(kCV_Long, 0, c);
    c.SetLong(n);
    fCells.push_back(c);
  }
  void AddCell(const champvar& cell) {
    champvar c;
    BuildEmptyCV(kCV_Undefined, 0, c);
    copycv(cell, c);
    fCells.push_back(c);
  }
  void Run(void (*handler)(runtimeq7Link*)) {
    for (champvar& c : fCells) fEntries.push_back(reinterpret_cast<ArgumentEntry>(&c));
    BuildEmptyCV(kCV_Undefined, 0, fResult);
    fLink.fResult = &fResult;
    fLink.fArguments = fEntries.data();
    fLink.fArgumentCount = sLONG(fEntries.size());
    handler(&fLink);
  }
  std::string ResultText() const {
    vkit::VString text;
    CVToString(fResult, text);
    return text.ToUTF8();
  }

  runtimeq7Link fLink;
  std::vector<champvar> fCells;
  std::vector<ArgumentEntry> fEntries;
  champvar fResult;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  vkit::StErrorContextInstaller errors(false, true);
  const uint8_t mode = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (mode & 1) {
    const size_t nul = text.find('\0');
    if (nul == std::string::npos) return 0;
    Call schema(1218), value(1218);
    schema.AddText(text.substr(0, nul));
    schema.Run(&do_JSONParse);
    value.AddText(text.substr(nul + 1));
    value.Run(&do_JSONParse);
    Call validate(1456);
    validate.AddCell(value.fResult);
    validate.AddCell(schema.fResult);
    validate.Run(&do_JSONValidate);
    return 0;
  }
  static const sLONG kKinds[] = {12, kCV_Object, kCV_Unicode, kCV_Real};
  Call parse(1218);
  parse.AddText(text);
  parse.AddLong(kKinds[(mode >> 1) & 3]);
  if (mode & 8) parse.AddLong(0);  // a third argument: the parse reads it as no star
  parse.Run(&do_JSONParse);
  // Only what was read as an object or a collection (an array asked as an object gives a
  // null object) is written back.
  const champvar& read = parse.fResult;
  if (!(read.GetKind() == kCV_Object && read.GetObject()) && !(read.GetKind() == kCV_Collection && read.GetCollection()))
    return 0;
  Call first(1217);
  first.AddCell(parse.fResult);
  first.Run(&do_JSONStringify);
  Call again(1218);
  again.AddText(first.ResultText());
  again.Run(&do_JSONParse);
  Call second(1217);
  second.AddCell(again.fResult);
  second.Run(&do_JSONStringify);
  _Check(first.ResultText() == second.ResultText());
  return 0;
}
