#include "commands/ChannelCommands.h"

#include <algorithm>
#include <memory>

#include "commands/DocumentTable.h"
#include "commands/SerialChannel.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/system/VSerialPort.h"

namespace q7 {

namespace {

constexpr sLONG kChannelClosed = 11;
constexpr sWORD kErrNoChannel = -28;
constexpr sWORD kMessageSettingChannel = 27;
constexpr sWORD kMessageUsingChannel = 52;
constexpr sWORD kMessageWritingDocument = 42;
constexpr sWORD kErrWrongCall = 7;
constexpr sWORD kErrBadChannel = 48;
constexpr sWORD kErrUnknownDocument = -43;
constexpr sWORD kErrUnknownRead = -51;
constexpr sWORD kMessageReadingDocument = 41;

bool _IsSerialPort(sLONG number) {
  switch (number) {
    case 0: case 1: case 8: case 9: case 20: case 21: case 30: case 31: case 40: case 41: return true;
    default: return number > 100 && number < 500 && number % 100 != 0;
  }
}

// A path whose file name has no extension gets ".txt".
vkit::VString _WithTextExtension(const vkit::VString& name) {
  const vkit::VFilePath path(name);
  vkit::VString extension;
  if (!path.IsFile() || (path.GetExtension(extension) && !extension.IsEmpty())) return name;
  vkit::VString out(name);
  out.AppendString(vkit::VString(".txt"));
  return out;
}

void _OpenDocumentChannel(runtimeq7Link* link, sLONG number) {
  vkit::VString name;
  GetStringParam(link, 2, name);
  // An empty name asks with a dialog, which this program has not yet: as when cancelled.
  if (name.IsEmpty()) {
    SetDocumentVariable(link, vkit::VString());
    return SetOKVariable(link, false);
  }
  if (number != 10) name = _WithTextExtension(name);
  SetDocumentVariable(link, name);
  SetOKVariable(link, true);
  const vkit::VFile file(name);
  if (!vkit::VFilePath(name).IsFile()) return;  // a folder's path names no document
  vkit::VFileDesc* opened = nullptr;
  const vkit::VError err = file.Open(
      vkit::FA_READ_WRITE, &opened,
      vkit::FileOpenOptions(number == 12 ? vkit::FO_CreateIfNotFound | vkit::FO_Overwrite : vkit::FO_CreateIfNotFound));
  std::unique_ptr<vkit::VFileDesc> document(opened);
  VQ7FileManager* table = VQ7FileManager::Get(link);
  if (err != vkit::VE_OK || !table) {
    ThrowFileErrorQ7IfNecessary(GetLinkContext(link), kMessageSettingChannel, err, name);
    return SetOKVariable(link, false);
  }
  GetLinkContext(link)->SetOpenedFile(uint32_t(table->AddFile(std::move(document))));
}

}  // namespace

void do_regle(runtimeq7Link* link) {
  VDBLanguageContext* context = GetLinkContext(link);
  context->CloseOpenedFile();
  SetChannelPort(link, nullptr);
  const sLONG number = GetLongParam(link, 1);
  if (number == kChannelClosed) return SetOKVariable(link, true);
  if (_IsSerialPort(number)) {
    if (link->fArgumentCount != 2) {
      zsyntax(kErrWrongCall, link);
      return SetOKVariable(link, false);
    }
    vkit::VRefPtr<vkit::VSerialPort> port = vkit::AdoptRef(vkit::VSerialPort::Create(number, GetLongParam(link, 2)));
    if (!port) {
      procerr(context, kMessageSettingChannel, kErrNoChannel);
      return SetOKVariable(link, false);
    }
    SetChannelPort(link, port.Get());
    return SetOKVariable(link, true);
  }
  if (number == 10 || number == 12 || number == 13) return _OpenDocumentChannel(link, number);
  zsyntax(kErrBadChannel, link);
  SetOKVariable(link, false);
}

bool IsSerialChannel(runtimeq7Link* link) { return GetLinkContext(link)->GetOpenedFile() == 0; }

vkit::VFileDesc* GetChannelDocument(runtimeq7Link* link) {
  VDBLanguageContext* context = GetLinkContext(link);
  const uint32_t reference = context->GetOpenedFile();
  VQ7FileManager* table = VQ7FileManager::Get(link);
  vkit::VFileDesc* document = reference && table ? table->GetFileByID(sLONG(reference)) : nullptr;
  if (!document) procerr(context, kMessageUsingChannel, kErrNoChannel);
  return document;
}

bool WriteToChannel(runtimeq7Link* link, const std::string& bytes, sLONG documentNumber) {
  VDBLanguageContext* context = GetLinkContext(link);
  if (documentNumber == 0) documentNumber = sLONG(context->GetOpenedFile());
  if (documentNumber == 0) return WriteToSerialPort(link, bytes.data(), bytes.size());
  VQ7FileManager* table = VQ7FileManager::Get(link);
  vkit::VFileDesc* document = table ? table->GetFileByID(documentNumber) : nullptr;
  if (!document) {
    procerr(context, kMessageWritingDocument, kErrUnknownDocument);
    return false;
  }
  const vkit::VError err = document->PutData(bytes.data(), bytes.size());
  if (err != vkit::VE_OK) ThrowFileErrorQ7IfNecessary(context, kMessageWritingDocument, err, vkit::VString());
  return err == vkit::VE_OK;
}

bool ReadChannelDocument(runtimeq7Link* link, sLONG documentNumber, void* buffer, size_t count, size_t& outRead) {
  outRead = 0;
  VQ7FileManager* table = VQ7FileManager::Get(link);
  vkit::VFileDesc* document = table ? table->GetFileByID(documentNumber) : nullptr;
  if (!document) {
    procerr(GetLinkContext(link), kMessageReadingDocument, kErrUnknownRead);
    return false;
  }
  const uint64_t left = DocumentChannelReader(document).Left();
  const size_t wanted = size_t(std::min<uint64_t>(count, left));
  if (wanted == 0) return true;
  vkit::VSize read = 0;
  const vkit::VError err = document->GetData(buffer, wanted, vkit::VFileDesc::kCurrentPos, &read);
  outRead = size_t(read);
  if (err != vkit::VE_OK) ThrowFileErrorQ7IfNecessary(GetLinkContext(link), kMessageReadingDocument, err, vkit::VString());
  return err == vkit::VE_OK;
}

bool DocumentChannelReader::Read(void* buffer, size_t count) {
  if (count == 0) return true;
  vkit::VSize read = 0;
  return fDocument->GetData(buffer, count, vkit::VFileDesc::kCurrentPos, &read) == vkit::VE_OK && read == count;
}

uint64_t DocumentChannelReader::Left() const {
  sLONG8 size = 0;
  if (fDocument->GetSize(&size) != vkit::VE_OK || size < fDocument->GetPos()) return 0;
  return uint64_t(size - fDocument->GetPos());
}

}  // namespace q7
