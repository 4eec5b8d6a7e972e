#include "commands/SerialCommands.h"

#include "commands/CommandArguments.h"
#include "platform/system/VSerialDevices.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

void do_timeout(runtimeq7Link* link) { GetLinkContext(link)->SetCommunicationTimeOut(GetLongParam(link, 1)); }

void do_GetSerialPortMapping(runtimeq7Link* link) {
  const uint8_t textKind = IsUnicodeMode(link) ? kCV_ArrayUnicode : kCV_ArrayText;
  champvar numbers, paths;
  BuildEmptyCV(kCV_ArrayLong, 0, numbers);
  BuildEmptyCV(textKind, 0, paths);
  const std::vector<std::string> devices = vkit::ListSerialDevices();
  for (size_t i = 0; i < devices.size(); ++i) {
    AddLongToArray(numbers, sLONG(i));
    AddStringToArray(paths, vkit::VString(std::string_view(vkit::SerialDevicePath(devices[i]))));
  }
  champvar* arrays[2] = {&numbers, &paths};
  const uint8_t kinds[2] = {kCV_ArrayLong, textKind};
  for (int i = 0; i < 2; ++i) {
    vkit::VRefPtr<VDataSource> target = vkit::AdoptRef(CreateWritableDataSource(link, i + 1));
    const int err = target ? target->SetValue(*arrays[i]) : kDS_ReadOnly;  // taken over
    if (!target) effcv(*arrays[i]);
    if (err != 0) {
      if (i == 0) effcv(paths);
      ReportDataSourceError(link, err, kinds[i]);
      return SetOKVariable(link, false);
    }
  }
  SetOKVariable(link, true);
}

}  // namespace q7
