// Where a named set or named selection lives, read from its name: a plain name belongs to
// the process (held by the server on a remote client), "<>" or the lozenge in front makes
// it shared by all processes on the database, and on a remote client only, "$" in front
// keeps it on the client. The routing tells the operations by name whether the process's
// database is remote and which channel reaches the server.
#pragma once

#include "app/processes/IQ7RequestChannel.h"
#include "data/language/VNamedSelection.h"
#include "data/language/VNamedSet.h"

namespace vkit {
class VStream;
}

namespace q7 {

class VDBLanguageContext;
class VDBBaseContext;
class VDBTableContext;

// Errors of the operations by name: the engine could not make a set or selection; a
// selection the server sent cannot be installed.
constexpr sWORD kErrQ7_EngineCouldNotMakeSet = -108;
constexpr sWORD kErrQ7_SelectionNotInstalled = -1;

enum ENameRange : sWORD { kRangeProcess = 1, kRangeInterprocess = 2, kRangeLocal = 3 };

struct VNameRouting {
  VDBLanguageContext* fLanguage = nullptr;
  bool fRemote = false;  // the host database is remote
  vkit::VRefPtr<IQ7RequestChannel> fChannel;

  // The routing of the process the context belongs to: its database's remoteness and the
  // process's server connection.
  static VNameRouting ForProcess(VDBLanguageContext* language);
  VDBBaseContext* GetBaseContext() const;
  // The table context of a table (created if needed); null without one.
  VDBTableContext* GetTableContext(sWORD table) const;
};

// Scope of a set name ("UserSet" is always local) and of a selection name (no special name).
ENameRange ens_GetRangeFromDecoratedName(const VNameRouting& routing, const vkit::VString& name,
                                         vkit::VString* outUndecorated);
ENameRange sel_GetRangeFromDecoratedName(const VNameRouting& routing, const vkit::VString& name,
                                         vkit::VString* outUndecorated);
// The display form of a name in its scope.
vkit::VString ens_GetDecoratedName(ENameRange range, const vkit::VString& undecorated);
vkit::VString sel_GetDecoratedName(ENameRange range, const vkit::VString& undecorated);

// A name with its scope: the name without prefix, and whether the server holds it (a plain
// name of a remote client).
struct VLocatedName {
  ENameRange fRange = kRangeProcess;
  vkit::VString fName;
  bool fServer = false;
};
VLocatedName LocateSetName(const VNameRouting& routing, const vkit::VString& name);
VLocatedName LocateSelectionName(const VNameRouting& routing, const vkit::VString& name);

// Requests 36 and 21 (use a set, use a named selection): the name, the go-to flag and with
// it the table read-only states; the reply's table, position and selection, installed in
// that table's context. The request's error, or kErrQ7_SelectionNotInstalled.
sWORD SendUseRequest(const VNameRouting& routing, sWORD number, const vkit::VString& name, bool goTo,
                     sWORD* outTable, sLONG* outPosition);

// The lists that hold a scope's sets or selections in this program (process and local
// ranges: the process's; interprocess: the database's); null when absent and not created.
VNamedSetList* GetSetListForRange(const VNameRouting& routing, ENameRange range, bool create);
VNamedSelectionList* GetSelectionListForRange(const VNameRouting& routing, ENameRange range, bool create);

// The current record number of a table context: the loaded record, else the record at the
// current selected position; -1 without context or record.
sLONG GetContextCurrentRecordNumber(VDBTableContext* context);

// Installs a selection received from the server (the engine's stream form) as the table's
// current selection, going to the position when asked; false when it cannot be read or
// is of another table.
bool SetDBQ7SelectionFromStream(VDBTableContext* context, vkit::VStream* stream, bool goTo, sLONG position);
// Installs a selection and goes to a position (below 1: the first record) when asked.
void InstallSelection(VDBTableContext* context, vkit::CDBQ7Selection* selection, bool goTo, sLONG position);

}  // namespace q7
