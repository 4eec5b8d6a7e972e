#include "commands/VariableDocumentCommands.h"

#include "commands/VariableDocument.h"
#include "commands/VariableRecordStore.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/FileArguments.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

namespace {

constexpr sWORD kActionSavingVariables = 29;
constexpr sWORD kActionLoadingVariables = 30;
constexpr sWORD kErrLoadingVariables = -1;

vkit::VString _PathOf(const vkit::VFile& file) {
  vkit::VString path;
  file.GetPath(path);
  return path;
}

}  // namespace

// Save variables: the records, then the end record. An undefined variable writes the end
// record itself, which hides every variable after it from loading: OK is then 0.
void do_ecrblock(runtimeq7Link* link) {
  vkit::VFile* raw = nullptr;
  const bool chosen = RetainVFileParam_WithPutDialog(link, 1, vkit::VString(kVariableFileKind), false, &raw);
  vkit::VRefPtr<vkit::VFile> file = vkit::AdoptRef(raw);
  if (!file) return SetOKVariable(link, chosen);
  std::string document;
  bool ok = true;
  for (sLONG n = 2; n <= link->fArgumentCount; ++n) {
    champvar value;
    GetParamCV(link, n, value);
    if (!AppendVariableRecord(value, document)) ok = false;
    if (value.GetKind() == kCV_Undefined && n < link->fArgumentCount) ok = false;
    effcv(value);
  }
  document += char(kVariableDocumentEnd);
  document += char(0);
  const vkit::VError err = file->SetContent(document.data(), document.size());
  if (err != vkit::VE_OK) {
    ThrowFileErrorQ7IfNecessary(GetLinkContext(link), kActionSavingVariables, err, _PathOf(*file));
    ok = false;
  }
  SetOKVariable(link, ok);
}

// Load variables: records into the arguments in order until the end record.
void do_lisblock(runtimeq7Link* link) {
  vkit::VFile* raw = nullptr;
  RetainVFileParam_WithGetDialog(link, 1, vkit::VString(kVariableFileKind), false, &raw, false, false);
  vkit::VRefPtr<vkit::VFile> file = vkit::AdoptRef(raw);
  if (!file || !file->Exists()) return SetOKVariable(link, false);
  std::string document;
  if (file->GetContent(document) != vkit::VE_OK) {
    procerr5(GetLinkContext(link), kActionLoadingVariables, kErrLoadingVariables, _PathOf(*file));
    return SetOKVariable(link, false);
  }
  size_t pos = 0;
  bool ok = true;
  for (sLONG n = 2; n <= link->fArgumentCount && ok; ++n) {
    VariableRecord record;
    if (!ReadVariableRecord(document, pos, record)) {
      procerr5(GetLinkContext(link), kActionLoadingVariables, kErrLoadingVariables, _PathOf(*file));
      return SetOKVariable(link, false);
    }
    if (record.fKind == kVariableDocumentEnd) break;
    ok = StoreVariableRecord(link, n, record);
  }
  SetOKVariable(link, ok);
}

}  // namespace q7
