#include "language/code/commands/DataSourceCommands.h"

#include <atomic>

#include "language/code/commands/IQ7DataSources.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

namespace {

// Installed once by the data sources layer, read by every process.
std::atomic<IQ7DataSources*> gDataSources{nullptr};

vkit::VRefPtr<IQ7DataSource> _CreateDataSource(VDBLanguageContext* context, const vkit::VString& formula) {
  IQ7DataSources* layer = GetDataSources();
  return vkit::AdoptRef(layer ? layer->CreateDataSourceFromFormula(context, formula) : nullptr);
}

void _Report(VDBLanguageContext* context, int error, uint8_t kind, bool writing) {
  if (IQ7DataSources* layer = GetDataSources(); layer && error != 0)
    layer->ReportDataSourceError(context, error, kind, writing);
}

}  // namespace

IQ7DataSources* GetDataSources() { return gDataSources.load(std::memory_order_acquire); }
void SetDataSources(IQ7DataSources* dataSources) { gDataSources.store(dataSources, std::memory_order_release); }

void do_DataSourceSetValue(VDBLanguageContext* context, const vkit::VString& formula, const champvar& value) {
  vkit::VRefPtr<IQ7DataSource> source = _CreateDataSource(context, formula);
  if (!source) return;
  _Report(context, source->SetValue(value, kDataSourceCommandSetFlags), source->GetValueKind(), true);
}

void do_DataSourceGetValue(VDBLanguageContext* context, const vkit::VString& formula, champvar& result) {
  BuildEmptyCV(kCV_Undefined, 0, result);
  vkit::VRefPtr<IQ7DataSource> source = _CreateDataSource(context, formula);
  if (!source) return;
  int error = source->GetValue(result);
  if (error != 0) {
    // What a failed read left in the cell is not a value to hand on.
    effcv(result);
    _Report(context, error, source->GetValueKind(), false);
  }
}

sLONG do_DataSourceGetStamp(VDBLanguageContext* context, const vkit::VString& formula) {
  vkit::VRefPtr<IQ7DataSource> source = _CreateDataSource(context, formula);
  return source ? source->GetStamp() : 0;
}

}  // namespace q7
