#include "commands/SerialChannel.h"

#include <algorithm>

#include "commands/BigEndianBytes.h"
#include "commands/BlobArgument.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/tasks/VTask.h"
#include "platform/bedrock/tasks/VTaskMgr.h"
#include "platform/system/VSerialPort.h"

namespace q7 {

namespace {

constexpr sWORD kErrNoChannel = -28;
constexpr sWORD kErrTimeOut = -9990;
constexpr sWORD kErrInterrupted = -9994;
constexpr sWORD kMessageUsingChannel = 52;
constexpr sLONG kReadPauseMs = 166;  // ten ticks

sLONG8 _Ticks() { return vkit::VTaskMgr::Get()->GetMilliseconds() * 60 / 1000; }

// The user's interruption: no keyboard is watched here; a process being stopped is one.
bool _Interrupted() {
  vkit::VTask* task = vkit::VTask::GetCurrent();
  return task && task->IsDying();
}

bool _Fail(runtimeq7Link* link, sWORD error) {
  procerr(GetLinkContext(link), kMessageUsingChannel, error);
  return false;
}

}  // namespace

vkit::VSerialPort* GetChannelPort(runtimeq7Link* link) {
  return static_cast<vkit::VSerialPort*>(GetLinkContext(link)->GetSlot(ESlot::SerialPort));
}

void SetChannelPort(runtimeq7Link* link, vkit::VSerialPort* port) { GetLinkContext(link)->SetSlot(ESlot::SerialPort, port); }

bool WriteToSerialPort(runtimeq7Link* link, const char* bytes, size_t count) {
  vkit::VSerialPort* port = GetChannelPort(link);
  if (!port) return _Fail(link, kErrNoChannel);
  const uint32_t timeOut = GetLinkContext(link)->GetCommunicationTimeOut();
  const sLONG8 start = _Ticks();
  size_t done = 0;
  sLONG written = port->Write(bytes, sLONG(std::min<size_t>(count, vkit::VSerialPort::kMaxWrite)));
  if (written < 0) return false;
  done += size_t(written);
  while (done < count) {
    vkit::VTaskMgr::Get()->Yield();
    if (timeOut && _Ticks() - start > sLONG8(timeOut)) return _Fail(link, kErrTimeOut);
    if (_Interrupted()) return _Fail(link, kErrInterrupted);
    written = port->Write(bytes + done, sLONG(std::min<size_t>(count - done, vkit::VSerialPort::kMaxWrite)));
    if (written < 0) return false;
    done += size_t(written);
  }
  return true;
}

bool ReadFromSerialPort(runtimeq7Link* link, void* buffer, size_t count) {
  const uint32_t timeOut = GetLinkContext(link)->GetCommunicationTimeOut();
  sLONG8 since = _Ticks();
  size_t done = 0;
  while (done < count) {
    if (_Interrupted()) return _Fail(link, kErrInterrupted);
    if (timeOut && _Ticks() - since > sLONG8(timeOut)) return _Fail(link, kErrTimeOut);
    vkit::VSerialPort* port = GetChannelPort(link);
    if (!port) return _Fail(link, kErrNoChannel);
    if (port->CountAvailableBytes() > 0) {
      const size_t wanted = std::min<size_t>(count - done, vkit::VSerialPort::kBufferSize);
      done += size_t(port->Read(static_cast<char*>(buffer) + done, sLONG(wanted)));
      since = _Ticks();
    }
    vkit::VTask::Sleep(kReadPauseMs);
  }
  return true;
}

std::string EncodeNibbles(const char* bytes, size_t count) {
  std::string out;
  out.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = uint8_t(bytes[i]);
    out += char(0x40 | b >> 4);
    out += char(0x40 | (b & 0x0F));
  }
  return out;
}

std::string DecodeNibbles(const char* characters, size_t count) {
  std::string out(count / 2, '\0');
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = char(uint8_t((uint8_t(characters[2 * i]) & 0x0F) << 4 | uint8_t(uint8_t(characters[2 * i + 1]) - 0x40)));
  return out;
}

std::string ToSerialRecord(const std::string& record) {
  if (record.empty()) return record;
  const uint8_t tag = uint8_t(record[0]);
  const int lengthSize = tag == 6 || tag >= 16 ? 4 : 2;
  const std::string payload = record.substr(1 + size_t(lengthSize));
  std::string length;
  PutBigEndian(length, uint32_t(payload.size() * 2), lengthSize);
  return record.substr(0, 1) + EncodeNibbles(length) + EncodeNibbles(payload);
}

bool SerialChannelReader::ReadTag(uint8_t& tag) { return ReadFromSerialPort(fLink, &tag, 1); }

bool SerialChannelReader::Read(void* buffer, size_t count) {
  std::string characters(count * 2, '\0');
  if (!ReadFromSerialPort(fLink, characters.data(), characters.size())) return false;
  const std::string bytes = DecodeNibbles(characters.data(), characters.size());
  std::copy(bytes.begin(), bytes.end(), static_cast<char*>(buffer));
  return true;
}

// Encoded characters of the largest BLOB.
uint64_t SerialChannelReader::Left() const { return uint64_t(kMaxBlobSize) * 2; }

bool SerialChannelReader::ReadPayload(std::string& out, uint64_t length) {
  constexpr uint64_t kSlice = 1 << 20;  // even: slices decode on their own
  out.clear();
  std::string characters;
  for (uint64_t done = 0; done < length;) {
    const size_t slice = size_t(std::min<uint64_t>(kSlice, length - done));
    characters.resize(slice);
    if (!ReadFromSerialPort(fLink, characters.data(), slice)) return false;
    out += DecodeNibbles(characters.data(), slice);
    done += slice;
  }
  return true;
}

}  // namespace q7
