#include "importexport/ImportExportEngine.h"

#include "platform/bedrock/errors/VErrorContext.h"

namespace q7 {

using namespace vkit;

namespace {

VError NotAvailable() { return ThrowError(VE_IMPORTEXPORT_NOT_AVAILABLE); }

}  // namespace

VError DoImport(VFile*, VValueBag*, bool, VString&) { return NotAvailable(); }
VError DoExport(VFile*, VValueBag*, bool, VString&) { return NotAvailable(); }
VError DoImportODBC(const VString&, VValueBag*, bool) { return NotAvailable(); }
VError DoExportODBC(const VString&, VValueBag*, bool) { return NotAvailable(); }
VError DoCmdImport(sWORD, VFile*, ELegacyFormat, VString&) { return NotAvailable(); }
VError DoCmdExport(sWORD, VFile*, ELegacyFormat, VString&) { return NotAvailable(); }

}  // namespace q7
