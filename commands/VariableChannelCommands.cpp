#include "commands/VariableChannelCommands.h"

#include <memory>

#include "commands/ChannelCommands.h"
#include "commands/ChannelRecord.h"
#include "commands/SerialChannel.h"
#include "commands/VariableRecordStore.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

namespace {
constexpr int kDataSourceImportFailed = -2;

// A record to the channel; on a serial port the tag first, then, when it went, the rest
// encoded.
bool _Send(runtimeq7Link* link, const std::string& record) {
  if (!IsSerialChannel(link)) return WriteToChannel(link, record);
  const std::string serial = ToSerialRecord(record);
  return WriteToChannel(link, serial.substr(0, 1)) && WriteToChannel(link, serial.substr(1));
}

}  // namespace

// Send variable: one record per argument; the first failure stops the command.
void do_envvar(runtimeq7Link* link) {
  bool ok = true;
  for (sLONG n = 1; n <= link->fArgumentCount && ok; ++n) {
    vkit::VRefPtr<VDataSource> source = vkit::AdoptRef(CreateDataSource(link, n, true));
    std::string record;
    const ChannelWrite written = source ? AppendChannelRecord(*source, record) : ChannelWrite::kFailed;
    if (written == ChannelWrite::kFailed)
      ok = false;
    else if (written == ChannelWrite::kWritten)
      ok = _Send(link, record);
  }
  SetOKVariable(link, ok);
}

// Receive variable: one record per argument, in order, while all succeed.
void do_recvar(runtimeq7Link* link) {
  bool ok = true;
  for (sLONG n = 1; n <= link->fArgumentCount && ok; ++n) {
    std::unique_ptr<ChannelReader> reader;
    if (IsSerialChannel(link)) {
      reader = std::make_unique<SerialChannelReader>(link);
    } else if (vkit::VFileDesc* document = GetChannelDocument(link)) {
      reader = std::make_unique<DocumentChannelReader>(document);
    } else {
      ok = false;
      break;
    }
    VariableRecord record;
    switch (ReadChannelRecord(*reader, record)) {
      case ChannelRead::kValue: ok = StoreVariableRecord(link, n, record); break;
      case ChannelRead::kNoValue: break;
      case ChannelRead::kFailed: ok = false; break;
      case ChannelRead::kBadJSON:
        ReportDataSourceError(link, kDataSourceImportFailed, record.fKind);
        ok = false;
        break;
    }
  }
  SetOKVariable(link, ok);
}

}  // namespace q7
