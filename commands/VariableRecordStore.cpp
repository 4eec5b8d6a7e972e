#include "commands/VariableRecordStore.h"

#include <algorithm>

#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/VDataSource.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

bool StoreVariableRecord(runtimeq7Link* link, sLONG n, const VariableRecord& record) {
  vkit::VRefPtr<VDataSource> target = vkit::AdoptRef(CreateWritableDataSource(link, n));
  if (!target) return true;
  int err = kDS_OK;
  switch (record.fKind) {
    case kCV_Real: err = target->SetReal(record.fReal); break;
    case kCV_Text: err = target->SetMacBytes(record.fBytes.data(), sLONG(record.fBytes.size())); break;
    case kCV_StrFix: {
      const size_t length = record.fBytes.empty() ? 0 : std::min<size_t>(uint8_t(record.fBytes[0]), record.fBytes.size() - 1);
      err = target->SetMacBytes(record.fBytes.data() + 1, sLONG(length));
      break;
    }
    case kCV_Date: err = target->SetDate(record.fDate); break;
    case kCV_Boolean: err = target->SetBool(record.fBool); break;
    case kCV_Long: err = target->SetLong(record.fLong); break;
    case kCV_Time: err = target->SetTime(record.fLong); break;
    case kCV_Blob: err = target->SetBlobBytes(record.fBytes.data(), sLONG(record.fBytes.size())); break;
    case kCV_Unicode: err = target->SetString(vkit::VString(std::u16string_view(record.fUnits))); break;
    case kCV_Object:
    case kCV_Collection: err = target->SetJSON(record.fJSON, record.fKind); break;
    default: return true;  // a record without a value (pictures have no form here yet)
  }
  return ReportDataSourceError(link, err, record.fKind);
}

}  // namespace q7
