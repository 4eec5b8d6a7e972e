// Sets by name: every operation the commands, query results and lists use on a set named by
// the language. Names held by this program work on its lists; on a remote client plain
// names are held by the server and each operation is one request (26 to 32, 34 to 38)
// whose body is written here. Results are 0 or an error: 39 no such set, 35 a set of
// another table, -108 the engine could not make a set, -1 a selection from the server
// that cannot be installed, else the request's error.
#pragma once

#include "data/process/NameScopes.h"

namespace q7 {

constexpr sWORD kErrQ7_NoSuchSet = 39;
constexpr sWORD kErrQ7_SetOfAnotherTable = 35;

enum ESetOperation : sWORD { kSetIntersection = 1, kSetUnion = 2, kSetDifference = 3 };

// Whether the server holds the set of that name.
bool ens_IsHeldByServer(const VNameRouting& routing, const vkit::VString& name);
// The stored set itself, or for a server-held name a copy fetched from the server (the
// caller's, stored nowhere); null when absent.
vkit::VRefPtr<VNamedSet> ens_GetNamedSet(const VNameRouting& routing, const vkit::VString& name);
sWORD ens_cardinal(const VNameRouting& routing, const vkit::VString& name, sLONG& outCount);
sWORD ens_isdedans_currentrecord(const VNameRouting& routing, const vkit::VString& name, bool& outContained);
sWORD ens_createset(const VNameRouting& routing, const vkit::VString& name, sWORD table, vkit::CDBQ7Set* set,
                    sLONG currentRecord, sLONG currentPosition);
sWORD ens_createset(const VNameRouting& routing, const vkit::VString& name, sWORD table,
                    vkit::CDBQ7Selection* selection, sLONG currentRecord, sLONG currentPosition);
sWORD ens_createset(const VNameRouting& routing, const vkit::VString& name, sWORD table, VNamedSelection* selection,
                    sLONG currentRecord, sLONG currentPosition);
sWORD ens_createemptyset(const VNameRouting& routing, const vkit::VString& name, sWORD table);
sWORD ens_addtoset(const VNameRouting& routing, const vkit::VString& name, sWORD table, sLONG record, bool add);
sWORD ens_addrangetoset(const VNameRouting& routing, const vkit::VString& name, sWORD table,
                        VNamedSelection* selection, sLONG first, sLONG last);
sWORD ens_removeall(const VNameRouting& routing, const vkit::VString& name, sWORD table);
sWORD ens_deleteset(const VNameRouting& routing, const vkit::VString& name);
sWORD ens_useset(const VNameRouting& routing, const vkit::VString& name, bool goTo, sWORD* outTable = nullptr,
                 sLONG* outPosition = nullptr);
sWORD ens_melange(const VNameRouting& routing, ESetOperation operation, const vkit::VString& a,
                  const vkit::VString& b, const vkit::VString& result);
sWORD ens_copyset(const VNameRouting& routing, const vkit::VString& source, const vkit::VString& target);
// Copies a set to a name in that name's scope (sent with request 28 when the server holds it).
sWORD ens_CopyToNamedSet(const VNameRouting& routing, VNamedSet* set, const vkit::VString& target);

}  // namespace q7
