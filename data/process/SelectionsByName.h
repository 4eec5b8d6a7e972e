// Named selections by name, under the scope rules of sets (no name is special). On a remote
// client plain names are held by the server and each operation is one request (21 to 24)
// whose body is written here. Results: 0, -9977 using a named selection that does not
// exist, -9946 clearing one that does not exist, -108 the engine could not make or copy a
// selection, -1 a selection from the server that cannot be installed, else the request's error.
#pragma once

#include "data/process/NameScopes.h"

namespace q7 {

constexpr sWORD kErrQ7_NoSuchNamedSelection = -9977;
constexpr sWORD kErrQ7_NoNamedSelectionToClear = -9946;

bool sel_IsHeldByServer(const VNameRouting& routing, const vkit::VString& name);
// The stored named selection, or for a server-held name a copy fetched from the server.
vkit::VRefPtr<VNamedSelection> sel_GetNamedSelection(const VNameRouting& routing, const vkit::VString& name);
sWORD sel_supselect(const VNameRouting& routing, const vkit::VString& name);
// A copy of the table's current selection under the name.
sWORD sel_creselect(const VNameRouting& routing, const vkit::VString& name, sWORD table);
// A given engine selection (retained, not copied) under the name.
sWORD sel_creselect(const VNameRouting& routing, const vkit::VString& name, sWORD table,
                    vkit::CDBQ7Selection* selection, sLONG currentPosition, bool useOnce);
// The table's current selection moved under the name; the table is left without selection.
sWORD sel_moveselect(const VNameRouting& routing, const vkit::VString& name, sWORD table);
// The named selection becomes its table's current selection (a moved one is consumed).
sWORD sel_useselect(const VNameRouting& routing, const vkit::VString& name, bool goTo);

}  // namespace q7
