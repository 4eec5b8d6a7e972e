// What the record import and export commands ask of the import/export engine: import and
// export of records through a file or an ODBC source, with a settings bag and the
// engine's dialog, and the legacy formats of one table. The engine is not built yet: every
// operation answers VE_IMPORTEXPORT_NOT_AVAILABLE (thrown on the error stack) and changes
// nothing.
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {
class VFile;
class VValueBag;
}  // namespace vkit

namespace q7 {

constexpr vkit::OsType kCOMPONENT_IMPORTEXPORT = vkit::FourCC("iexp");
constexpr vkit::VError VE_IMPORTEXPORT_NOT_AVAILABLE = vkit::MAKE_VERROR(kCOMPONENT_IMPORTEXPORT, 1);

// The legacy formats of one table.
enum class ELegacyFormat { kText = 0, kDIF = 2, kSYLK = 3 };

// The file may be null (the engine then asks for one); ioPath receives the file chosen.
// settings may be null; the engine fills it when it shows its dialog.
vkit::VError DoImport(vkit::VFile* file, vkit::VValueBag* settings, bool dialog, vkit::VString& ioPath);
vkit::VError DoExport(vkit::VFile* file, vkit::VValueBag* settings, bool dialog, vkit::VString& ioPath);
vkit::VError DoImportODBC(const vkit::VString& source, vkit::VValueBag* settings, bool dialog);
vkit::VError DoExportODBC(const vkit::VString& source, vkit::VValueBag* settings, bool dialog);
vkit::VError DoCmdImport(vkit::sWORD table, vkit::VFile* file, ELegacyFormat format, vkit::VString& ioPath);
vkit::VError DoCmdExport(vkit::sWORD table, vkit::VFile* file, ELegacyFormat format, vkit::VString& ioPath);

}  // namespace q7
