// The record import and export commands: they read the file (or ODBC source), the
// settings and the dialog choice and hand them to the import/export engine, set OK and
// Document, and write the settings back when the engine filled them.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_Import(runtimeq7Link* link);
void do_Export(runtimeq7Link* link);
void do_ImportODBC(runtimeq7Link* link);
void do_ExportODBC(runtimeq7Link* link);
void do_ImportExport(runtimeq7Link* link);

}  // namespace q7
