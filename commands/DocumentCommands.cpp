#include "commands/DocumentCommands.h"

#include <cmath>
#include <memory>

#include "app/processes/Q7SchedulerGlobals.h"
#include "commands/BlobArgument.h"
#include "commands/CommandArguments.h"
#include "commands/DocumentForks.h"
#include "commands/DocumentTable.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/FileArguments.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

namespace {

constexpr sLONG kCommandOpen = 264;
constexpr sLONG kCommandAppend = 265;
constexpr sLONG kCommandCreate = 266;
constexpr sLONG kAccessPathOnly = 3;
constexpr sWORD kActionOpeningDocument = 56;
constexpr sWORD kActionReadingFile = 75;
constexpr sWORD kErrBadReference = -51;
constexpr sWORD kErrNotOpen = -46;
constexpr vkit::OsType kApplicationCreator = vkit::FourCC("Q706");

// An access mode argument: 0 and 1 read and write, 3 only resolve the path, others read.
void _ReadAccess(runtimeq7Link* link, sLONG n, vkit::FileAccess& access, bool& pathOnly) {
  const sLONG mode = GetLongParam(link, n);
  if (mode == kAccessPathOnly)
    pathOnly = true;
  else
    access = mode == 0 || mode == 1 ? vkit::FA_READ_WRITE : vkit::FA_READ;
}

// The type code of the type text: its first four bytes in the system's character set
// (UTF-8), the first the most significant; 0 (no type) when the text has fewer.
vkit::OsType _TypeCode(const vkit::VString& text) {
  const std::string bytes = text.ToUTF8();
  if (bytes.size() < 4) return 0;
  return vkit::OsType(uint8_t(bytes[0])) << 24 | vkit::OsType(uint8_t(bytes[1])) << 16 |
         vkit::OsType(uint8_t(bytes[2])) << 8 | uint8_t(bytes[3]);
}

// The open document of the reference argument, or null.
vkit::VFileDesc* _OpenDocument(runtimeq7Link* link, sLONG n) {
  VQ7FileManager* table = VQ7FileManager::Get(link);
  return table ? table->GetFileByID(GetDocumentRefParam(link, n)) : nullptr;
}

}  // namespace

void do_opendoc(runtimeq7Link* link) {
  const sLONG command = link->fCommand;
  vkit::VString name;
  if (!GetStringParam(link, 1, name)) {
    returnTime(link, 0);
    return SetDocumentVariable(link, vkit::VString());
  }
  vkit::FileAccess access = vkit::FA_READ_WRITE;
  bool pathOnly = false;
  vkit::VString typeText;
  if (HasArgument(link, 2)) {
    if (IsAlphaKind(GetParamKind(link, 2)))
      GetStringParam(link, 2, typeText);
    else
      _ReadAccess(link, 2, access, pathOnly);
  }
  if (link->fArgumentCount == 3) _ReadAccess(link, 3, access, pathOnly);
  // An empty name asks for the document with a dialog, which this program has not yet:
  // no document, as when the user cancels.
  if (name.IsEmpty()) {
    returnTime(link, 0);
    SetOKVariable(link, false);
    return SetDocumentVariable(link, vkit::VString());
  }
  vkit::VFile* raw = nullptr;
  RetainVFileParam(link, 1, false, &raw);
  vkit::VRefPtr<vkit::VFile> file = vkit::AdoptRef(raw);
  SetOKVariable(link, true);
  if (!file || pathOnly) {  // a folder's path names no document
    returnTime(link, 0);
    return SetDocumentVariable(link, file.Get());
  }
  vkit::VFileDesc* opened = nullptr;
  vkit::VError err = file->Open(command == kCommandCreate ? vkit::FA_READ_WRITE : access, &opened,
                                command == kCommandCreate
                                    ? vkit::FileOpenOptions(vkit::FO_CreateIfNotFound | vkit::FO_Overwrite)
                                    : vkit::FO_Default);
  std::unique_ptr<vkit::VFileDesc> document(opened);
  sLONG reference = 0;
  if (err == vkit::VE_OK) {
    if (command == kCommandAppend) {
      sLONG8 size = 0;
      err = document->GetSize(&size);
      if (err == vkit::VE_OK) err = document->SetPos(size);
    }
    const bool created = command == kCommandCreate;
    if (VQ7FileManager* table = VQ7FileManager::Get(link)) reference = table->AddFile(std::move(document));
    // A document whose codes cannot be set stays open, and the error is said.
    if (err == vkit::VE_OK && created) err = SetFileTypeAndCreator(*file, _TypeCode(typeText), kApplicationCreator);
  }
  if (err != vkit::VE_OK) {
    ThrowFileErrorQ7IfNecessary(GetLinkContext(link), kActionOpeningDocument, err, name);
    SetOKVariable(link, false);
  }
  returnTime(link, reference);
  SetDocumentVariable(link, file.Get());
}

void do_GetFileSize(runtimeq7Link* link) {
  sLONG8 size = 0;
  if (GetParamKind(link, 1) == kCV_Time) {
    vkit::VFileDesc* document = _OpenDocument(link, 1);
    const bool ok = document && document->GetSize(&size) == vkit::VE_OK;
    returnReal(link, ok ? Real(size) : 0);
    return SetOKVariable(link, ok);
  }
  vkit::VFile* raw = nullptr;
  const bool found = RetainVFileParam(link, 1, true, &raw);
  vkit::VRefPtr<vkit::VFile> file = vkit::AdoptRef(raw);
  if (!found || !file) {
    returnReal(link, 0);
    return SetOKVariable(link, false);
  }
  vkit::VError err;
  if (IsStarArgument(link, 2)) {
    BlobBytes fork;
    err = ReadResourceFork(*file, fork, kMaxBlobSize);
    size = sLONG8(fork.size());
  } else {
    err = file->GetSize(&size);
  }
  if (err != vkit::VE_OK) {
    vkit::VString path;
    file->GetPath(path);
    ThrowFileErrorQ7IfNecessary(GetLinkContext(link), kActionReadingFile, err, path);
    returnReal(link, 0);
    return SetOKVariable(link, false);
  }
  erreure = 0;
  returnReal(link, Real(size));
  SetOKVariable(link, true);
}

void do_SetFileSize(runtimeq7Link* link) {
  vkit::VFileDesc* document = _OpenDocument(link, 1);
  if (!document) {
    ThrowErrorQ7(GetLinkContext(link), kErrBadReference);
    return SetOKVariable(link, false);
  }
  const vkit::VError err = document->SetSize(sLONG8(std::trunc(GetRealParam(link, 2))));
  if (err != vkit::VE_OK) {
    if (const sWORD number = CurrentTaskErrorToErrorQ7(err)) ThrowErrorQ7(GetLinkContext(link), number);
    return SetOKVariable(link, false);
  }
  SetOKVariable(link, true);
}

void do_GetFilePosition(runtimeq7Link* link) {
  vkit::VFileDesc* document = _OpenDocument(link, 1);
  if (!document) {
    erreure = kErrNotOpen;
    returnReal(link, -1);
    return SetOKVariable(link, false);
  }
  returnReal(link, Real(document->GetPos()));
  SetOKVariable(link, true);
}

// The offset is taken from the start (anchor 1, negative giving 0; anchor 0 without that
// correction), the end (2) or the current position (3); the position never passes the end.
void do_SetFilePosition(runtimeq7Link* link) {
  vkit::VFileDesc* document = _OpenDocument(link, 1);
  if (!document) {
    erreure = kErrNotOpen;
    return SetOKVariable(link, false);
  }
  const sLONG8 offset = sLONG8(std::trunc(GetRealParam(link, 2)));
  sLONG anchor = 1;
  GetLongOptParam(link, 3, anchor);
  sLONG8 size = 0;
  if (anchor < 0 || anchor > 3 || document->GetSize(&size) != vkit::VE_OK) return SetOKVariable(link, false);
  sLONG8 target = offset;
  if (anchor == 1 && target < 0) target = 0;
  if (anchor == 2) target = size + offset;
  if (anchor == 3) target = document->GetPos() + offset;
  if (target > size) target = size;
  vkit::VError err;
  {
    vkit::StErrorContextInstaller local(false, true);  // a refused position only gives OK 0
    err = document->SetPos(target);
  }
  SetOKVariable(link, err == vkit::VE_OK);
}

}  // namespace q7
