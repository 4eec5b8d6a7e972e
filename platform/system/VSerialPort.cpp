#include "platform/system/VSerialPort.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/bedrock/errors/VErrorBase.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/system/VSerialDevices.h"

namespace vkit {

namespace {

constexpr sLONG kMasterDevice = 8;
constexpr sLONG kSlaveDevice = 9;

// The classic serial driver's configuration word: rows whose bits under the mask equal
// the value set the field.
enum class EField { kSpeed, kDataBits, kParity, kStopBits };
struct SettingRow {
  sLONG fMask;
  sLONG fValue;
  EField fField;
  sLONG fSetting;
};
constexpr SettingRow kSettingRows[] = {
    {0x3FF, 46, EField::kSpeed, 2400},        {0x3FF, 30, EField::kSpeed, 3600},
    {0x3FF, 22, EField::kSpeed, 4800},        {0x3FF, 14, EField::kSpeed, 7200},
    {0x3FF, 10, EField::kSpeed, 9600},        {0x3FF, 4, EField::kSpeed, 19200},
    {0x3FF, 2, EField::kSpeed, 28800},        {0x3FF, 1, EField::kSpeed, 38400},
    {0x3FF, 0, EField::kSpeed, 57600},        {0x3FF, 1022, EField::kSpeed, 115200},
    {0x3FF, 1021, EField::kSpeed, 230400},    {0xC00, 0x800, EField::kDataBits, 6},
    {0xC00, 0x400, EField::kDataBits, 7},     {0xC00, 0xC00, EField::kDataBits, 8},
    {0x3000, 0x1000, EField::kParity, 1},     {0x3000, 0x3000, EField::kParity, 2},
    {0xC000, 0x4000, EField::kStopBits, 0},   {0xC000, 0x8000, EField::kStopBits, 1},
    {0xC000, 0xC000, EField::kStopBits, 2},
};

// The speeds the terminal driver names; the others leave the device's speed unchanged.
speed_t _TerminalSpeed(sLONG speed) {
  switch (speed) {
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
  }
}

// The application's pseudo-terminal pair, made once on first use.
std::mutex sPTYMutex;
bool sPTYInited = false;
int sMasterPTY = -1;
int sSlavePTY = -1;

int _DuplicatePTYSide(sLONG device) {
  std::lock_guard<std::mutex> lock(sPTYMutex);
  if (!sPTYInited) {
    sPTYInited = true;  // a failure is not attempted again
    if (openpty(&sMasterPTY, &sSlavePTY, nullptr, nullptr, nullptr) != 0) {
      PushPosixError(errno);
      sMasterPTY = sSlavePTY = -1;
    }
  }
  if (sMasterPTY < 0) return -1;
  const int fd = fcntl(device == kMasterDevice ? sMasterPTY : sSlavePTY, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) PushPosixError(errno);
  return fd;
}

bool _SetBlocking(int fd, bool blocking) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

}  // namespace

VError PushPosixError(int error) { return PushErrorAndRelease(new VErrorBase(MAKE_VERROR(kCOMPONENT_POSIX, error), error)); }

void VSerialPort::GetParamPort(sLONG port, sLONG settings, TParamPort* out) {
  *out = TParamPort();
  for (const SettingRow& row : kSettingRows) {
    if ((settings & row.fMask) != row.fValue) continue;
    switch (row.fField) {
      case EField::kSpeed: out->fSpeed = row.fSetting; break;
      case EField::kDataBits: out->fDataBits = row.fSetting; break;
      case EField::kParity: out->fParity = row.fSetting; break;
      case EField::kStopBits: out->fStopBits = row.fSetting; break;
    }
  }
  sLONG flowDigit;
  if (port < 100) {
    switch (port % 10) {
      case 0: out->fDevice = -2; break;
      case 1: out->fDevice = -1; break;
      case 8: out->fDevice = kMasterDevice; break;
      case 9: out->fDevice = kSlaveDevice; break;
      default: break;
    }
    flowDigit = port / 10 % 10;
  } else {
    out->fDevice = port % 100;
    flowDigit = port / 100 % 10;
  }
  out->fSoftwareFlow = flowDigit == 2;
  out->fHardwareFlow = flowDigit == 3;
}

bool VSerialPort::MAC_GetSerialName(sLONG device, std::string& outPath) {
  const std::vector<std::string> devices = ListSerialDevices();
  const sLONG index = device < 0 ? 0 : device;
  if (index >= sLONG(devices.size())) return false;
  outPath = SerialDevicePath(devices[size_t(index)]);
  return true;
}

VError VSerialPort::MAC_SetParamPort(int descriptor, const TParamPort& param) {
  if (!_SetBlocking(descriptor, true)) return PushPosixError(errno);
  termios options{};
  if (tcgetattr(descriptor, &options) != 0) return PushPosixError(errno);
  options.c_lflag &= ~tcflag_t(ICANON | ISIG | ECHO | ECHOE);
  options.c_cflag &= ~tcflag_t(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
  options.c_cflag |= CREAD | HUPCL | CLOCAL;
  options.c_cflag |= param.fDataBits == 8 ? CS8 : param.fDataBits == 7 ? CS7 : param.fDataBits == 6 ? CS6 : CS5;
  if (param.fStopBits == 2) options.c_cflag |= CSTOPB;
  if (param.fParity != 0) options.c_cflag |= PARENB;
  if (param.fParity == 1) options.c_cflag |= PARODD;
  if (param.fHardwareFlow) options.c_cflag |= CRTSCTS;
  options.c_iflag &= ~tcflag_t(INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  options.c_iflag |= IMAXBEL;
  if (param.fSoftwareFlow) options.c_iflag |= IXON | IXOFF;
  options.c_oflag &= ~tcflag_t(OPOST);
  // Speed 0 would hang the line up: no speed keeps the device's own.
  if (const speed_t speed = _TerminalSpeed(param.fSpeed); speed != B0) {
    cfsetispeed(&options, speed);
    cfsetospeed(&options, speed);
  }
  options.c_cc[VMIN] = 0;
  options.c_cc[VTIME] = 10;
  if (tcsetattr(descriptor, TCSANOW, &options) != 0) return PushPosixError(errno);
  return VE_OK;
}

VSerialPort* VSerialPort::Create(sLONG port, sLONG settings) {
  if (port == 11) return nullptr;
  TParamPort param;
  GetParamPort(port, settings, &param);
  int fd = -1;
  if (param.fDevice == kMasterDevice || param.fDevice == kSlaveDevice) {
    fd = _DuplicatePTYSide(param.fDevice);
  } else {
    std::string path;
    if (!MAC_GetSerialName(param.fDevice, path)) return nullptr;
    fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) PushPosixError(errno);
  }
  if (fd < 0) return nullptr;
  if (MAC_SetParamPort(fd, param) != VE_OK || !_SetBlocking(fd, false)) {
    if (GetLastError() == VE_OK) PushPosixError(errno);
    close(fd);
    return nullptr;
  }
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]);
  if (!buffer) {
    PushPosixError(ENOMEM);
    close(fd);
    return nullptr;
  }
  // Input already waiting is thrown away.
  while (read(fd, buffer.get(), kBufferSize) == kBufferSize) {
  }
  return new VSerialPort(port, settings, fd, std::move(buffer));
}

VSerialPort::~VSerialPort() { close(fDescriptor); }

sLONG VSerialPort::CountAvailableBytes() {
  if (fCount < kBufferSize) {
    const ssize_t got = read(fDescriptor, fBuffer.get() + fCount, size_t(kBufferSize - fCount));
    if (got > 0) {
      fCount += sLONG(got);
    } else if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      PushPosixError(errno);
      return -1;
    }
  }
  return fCount;
}

sLONG VSerialPort::Read(void* buffer, sLONG count) {
  const sLONG taken = count < fCount ? (count < 0 ? 0 : count) : fCount;
  std::memcpy(buffer, fBuffer.get(), size_t(taken));
  std::memmove(fBuffer.get(), fBuffer.get() + taken, size_t(fCount - taken));
  fCount -= taken;
  return taken;
}

sLONG VSerialPort::Write(const void* bytes, sLONG count) {
  const ssize_t written = write(fDescriptor, bytes, size_t(count < kMaxWrite ? (count < 0 ? 0 : count) : kMaxWrite));
  if (written < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;  // full for now: tried again
    PushPosixError(errno);
    return -1;
  }
  return sLONG(written);
}

}  // namespace vkit
