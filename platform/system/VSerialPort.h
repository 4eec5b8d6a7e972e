// A serial port opened for a process's channel: a device of the serial device list, or one
// side of the application's pseudo-terminal pair (device 8 the master side, 9 the slave
// side: what is written on one is read on the other). Reads go through a receive buffer
// filled without blocking; writes take at most 1024 bytes a call. POSIX failures are
// pushed as errors of the component "POSX" with errno as their number.
#pragma once

#include <memory>
#include <string>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/kernel/VObject.h"

namespace vkit {

constexpr OsType kCOMPONENT_POSIX = FourCC("POSX");

// The decoded settings word and port number (all 0 before decoding).
struct TParamPort {
  sLONG fSpeed = 0;         // bits per second, 0 = none
  sLONG fParity = 0;        // 0 none, 1 odd, 2 even
  sLONG fDataBits = 0;      // 0, 6, 7 or 8
  sLONG fStopBits = 0;      // 0 one, 1 one and a half, 2 two
  sLONG fDevice = 0;        // -2 or -1 the first device, 8 and 9 the pseudo-terminal sides, 0-99 a device
  sLONG fSoftwareFlow = 0;  // XON/XOFF
  sLONG fHardwareFlow = 0;  // RTS/CTS
  sLONG fUnused = 0;
};

class VSerialPort : public VRefCountedObject {
 public:
  static constexpr sLONG kBufferSize = 10240;
  static constexpr sLONG kMaxWrite = 1024;

  // A new port (one reference) for the language's port number and settings word, or null
  // (the reason pushed as an error when there is one).
  static VSerialPort* Create(sLONG port, sLONG settings);
  static void GetParamPort(sLONG port, sLONG settings, TParamPort* out);
  // The path of a device (-2 and -1: the first one); false when there is none.
  static bool MAC_GetSerialName(sLONG device, std::string& outPath);
  // Configures the descriptor (left in blocking mode); the POSIX failure pushed.
  static VError MAC_SetParamPort(int descriptor, const TParamPort& param);

  ~VSerialPort() override;
  VSerialPort(const VSerialPort&) = delete;
  VSerialPort& operator=(const VSerialPort&) = delete;

  sLONG GetPortNumber() const { return fPort; }
  sLONG GetSettings() const { return fSettings; }
  // Fills the buffer with what is waiting; the count buffered, or -1 on a read failure.
  sLONG CountAvailableBytes();
  // Takes up to count buffered bytes; the number taken.
  sLONG Read(void* buffer, sLONG count);
  // Writes up to 1024 bytes; the number written, or -1 (pushed).
  sLONG Write(const void* bytes, sLONG count);

 private:
  VSerialPort(sLONG port, sLONG settings, int descriptor, std::unique_ptr<char[]> buffer)
      : fPort(port), fSettings(settings), fDescriptor(descriptor), fBuffer(std::move(buffer)) {}

  sLONG fPort;
  sLONG fSettings;
  int fDescriptor;
  std::unique_ptr<char[]> fBuffer;  // kBufferSize bytes
  sLONG fCount = 0;                 // bytes received and not yet read
};

// Pushes errno as an error of the component "POSX"; returns its code.
VError PushPosixError(int error);

}  // namespace vkit
