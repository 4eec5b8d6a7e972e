// What the data-source commands ask of the data sources layer: a data source made for a
// formula text in the running method's language context, and the language error a
// data-source failure becomes. Installed by that layer; none installed means no data
// source can be made.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/kernel/IRefCountable.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VDBLanguageContext;

// A value reached through a formula (a variable, an array element, a field...).
class IQ7DataSource : public vkit::IRefCountable {
 public:
  // The kind of the value, as language errors about it name it.
  virtual uint8_t GetValueKind() const = 0;
  // Reads the value into `out`, which is overwritten without being freed and holds a
  // valid value (undefined when nothing was read) even on failure; 0 or a data-source
  // error (EDataSourceError).
  virtual int GetValue(champvar& out) = 0;
  // Writes the value with the layer's option flags; 0 or a data-source error.
  virtual int SetValue(const champvar& value, unsigned flags) = 0;
  // The change stamp of the value.
  virtual sLONG GetStamp() const = 0;
};

class IQ7DataSources {
 public:
  virtual ~IQ7DataSources() = default;
  // The data source of the formula text, tokenized with no table in the context's
  // database and evaluated on demand (retained), or null when the text gives none.
  virtual IQ7DataSource* CreateDataSourceFromFormula(VDBLanguageContext* context, const vkit::VString& formula) = 0;
  // Raises the language error of a data-source error about a value of that kind, read
  // or written; true (nothing raised) for 0.
  virtual bool ReportDataSourceError(VDBLanguageContext* context, int error, uint8_t kind, bool writing) = 0;
};

IQ7DataSources* GetDataSources();
void SetDataSources(IQ7DataSources* dataSources);

}  // namespace q7
