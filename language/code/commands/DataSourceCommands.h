// The private commands over the data source of a formula text: "_Q7 SET DATASOURCE
// VALUE", "_Q7 Get datasource value" and "_Q7 Get datasource stamp". A formula that
// gives no data source makes them do nothing.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VDBLanguageContext;

// The flags data-source writes of these commands use.
constexpr unsigned kDataSourceCommandSetFlags = 12;

// Sets the value of the formula's data source; a failure becomes a language error.
void do_DataSourceSetValue(VDBLanguageContext* context, const vkit::VString& formula, const champvar& value);
// The value of the formula's data source into `result` (overwritten without being
// freed; undefined when there is none); a failure becomes a language error.
void do_DataSourceGetValue(VDBLanguageContext* context, const vkit::VString& formula, champvar& result);
// The change stamp of the formula's data source; 0 when there is none.
sLONG do_DataSourceGetStamp(VDBLanguageContext* context, const vkit::VString& formula);

}  // namespace q7
