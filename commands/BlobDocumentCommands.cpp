#include "commands/BlobDocumentCommands.h"

#include "commands/BlobArgument.h"
#include "commands/CommandArguments.h"
#include "commands/DocumentForks.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/FileArguments.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

namespace {

constexpr sWORD kActionReadingFile = 75;
constexpr sWORD kActionWritingFile = 76;
// A failure without a file error number of its own (a damaged fork companion).
constexpr sWORD kErrInputOutput = -36;
constexpr vkit::OsType kBlobFileType = vkit::FourCC("BLOB");
constexpr vkit::OsType kApplicationCreator = vkit::FourCC("Q706");

void _ReportFileError(runtimeq7Link* link, sWORD action, vkit::VError err, const vkit::VFile& file) {
  vkit::VString path;
  file.GetPath(path);
  if (CurrentTaskErrorToErrorQ7(err) != 0)
    ThrowFileErrorQ7IfNecessary(GetLinkContext(link), action, err, path);
  else
    procerr5(GetLinkContext(link), action, kErrInputOutput, path);
  SetOKVariable(link, false);
}

}  // namespace

void do_FileToBlob(runtimeq7Link* link) {
  vkit::VFile* raw = nullptr;
  const bool found = RetainVFileParam(link, 1, true, &raw);
  vkit::VRefPtr<vkit::VFile> file = vkit::AdoptRef(raw);
  BlobBytes bytes;
  if (!found || !file || !ReadBlobArgument(link, 2, true, bytes)) return SetOKVariable(link, false);
  vkit::VError err;
  if (IsStarArgument(link, 3)) {
    err = ReadResourceFork(*file, bytes, kMaxBlobSize);
  } else {
    sLONG8 size = 0;
    err = file->GetSize(&size);
    // The largest BLOB is refused as a failed allocation before anything is read.
    if (err == vkit::VE_OK && size >= kMaxBlobSize) err = vkit::VE_STREAM_TOO_LARGE;
    if (err == vkit::VE_OK) err = file->GetContent(bytes, kMaxBlobSize - 1);
  }
  if (err == vkit::VE_STREAM_TOO_LARGE) {
    ReportBlobMemoryError(link);
    return SetOKVariable(link, false);
  }
  if (err != vkit::VE_OK) return _ReportFileError(link, kActionReadingFile, err, *file);
  SetOKVariable(link, WriteBlobArgument(link, 2, bytes));
}

void do_BlobToFile(runtimeq7Link* link) {
  vkit::VFile* raw = nullptr;
  RetainVFileParam(link, 1, false, &raw);
  vkit::VRefPtr<vkit::VFile> file = vkit::AdoptRef(raw);
  BlobBytes bytes;
  if (!file || !ReadBlobArgument(link, 2, false, bytes)) return SetOKVariable(link, false);
  vkit::VError err = vkit::VE_OK;
  if (IsStarArgument(link, 3)) {
    if (!file->Exists()) err = file->SetContent(nullptr, 0);
    if (err == vkit::VE_OK) err = WriteResourceFork(*file, bytes);
  } else {
    err = file->SetContent(bytes.data(), bytes.size());
  }
  if (err == vkit::VE_OK) err = SetFileTypeAndCreator(*file, kBlobFileType, kApplicationCreator);
  if (err != vkit::VE_OK) return _ReportFileError(link, kActionWritingFile, err, *file);
  SetOKVariable(link, true);
}

}  // namespace q7
