// Feeds arbitrary bytes to the record unpacker, into a new record and into the current one
// of the table of every kind: it must read or refuse, never crash or read past the end.
// A refusal leaves the current record as it was; a record read packs again and reads back
// to the same bytes.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/language/VDBRecord.h"
#include "data/process/DataServices.h"
#include "data/process/RecordPacking.h"
#include "data/process/tests/ProcessData.h"
#include "data/tests/ShopStructure.h"
#include "platform/bedrock/errors/VErrorContext.h"

using namespace vkit;
using namespace q7;

namespace {

std::vector<uint8_t> Packed(VDBTableContext* context) {
  VMemoryBuffer<> buffer;
  PackRecord(context, buffer);
  const uint8_t* p = static_cast<const uint8_t*>(buffer.GetDataPtr());
  return std::vector<uint8_t>(p, p + buffer.GetDataSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::TestStructure* shop = [] {
    InstallDataServices();
    return new test::TestStructure(test::ShopDefinition());
  }();
  static test::Process* process = new test::Process(*shop);
  StErrorContextInstaller quiet(false, true);
  VDBTableContext* kinds = process->Table(test::kKinds);
  if (!kinds->CreateRecord(0)) std::abort();
  const std::vector<uint8_t> before = Packed(kinds);
  const std::vector<uint8_t> copy(data, data + size);  // the unpacker may swap legacy data in place
  for (bool fresh : {true, false}) {
    std::vector<uint8_t> input = copy;
    uint8_t kind = 0;
    const int32_t rc = UnpackRecord(kinds, input.data(), int32_t(input.size()), fresh, kind);
    const std::vector<uint8_t> after = Packed(kinds);
    if (rc != kPackOK) {
      if (after != before) std::abort();
      continue;
    }
    std::vector<uint8_t> again = after;
    if (UnpackRecord(kinds, again.data(), int32_t(again.size()), true, kind) != kPackOK) std::abort();
    if (Packed(kinds) != after) std::abort();
    return 0;
  }
  return 0;
}
