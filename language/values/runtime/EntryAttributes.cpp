#include "language/values/runtime/EntryAttributes.h"

#include <cstring>
#include <type_traits>

#include "language/values/runtime/MacHandles.h"

namespace q7 {

static_assert(std::is_trivially_copyable_v<saisieatt>);

saisieatt** newsatt() {
  char** h = nouvhandle(int(sizeof(saisieatt)), 0);
  if (!h) return nullptr;
  saisieatt* r = reinterpret_cast<saisieatt*>(*h);
  r->fChoiceListID = r->fRequiredListID = r->fExcludedListID = -1;
  r->fMinKind = r->fMaxKind = 5;
  r->fEnterable = 1;
  r->fLong = 1;
  return reinterpret_cast<saisieatt**>(h);
}

saisieatt** newsatt(saisieatt** source) {
  if (!source) return nullptr;
  char** copy = nullptr;
  if (handletohandle(reinterpret_cast<char**>(source), &copy) != 0 || !copy) return nullptr;
  // The byte copy shares the objects: take the copy's own references.
  for (const vkit::IRefCountable* ref : reinterpret_cast<saisieatt*>(*copy)->fRefs)
    if (ref) ref->Retain();
  return reinterpret_cast<saisieatt**>(copy);
}

void delsatt(saisieatt*** record) {
  saisieatt** h = *record;
  if (!h) return;
  *record = nullptr;
  for (const vkit::IRefCountable*& ref : (*h)->fRefs) {
    if (ref) ref->Release();
    ref = nullptr;
  }
  effhandle(reinterpret_cast<char**>(h));
}

void delchecksatt(saisieatt*** record, bool) {
  saisieatt** h = *record;
  if (!h) return;
  const saisieatt& r = **h;
  bool isDefault = r.fEnterable != 0 && r.fChoiceListID == -1 && r.fRequiredListID == -1 &&
                   r.fExcludedListID == -1 && r.fChoiceListSet == 0 && r.fByte2 == 0 &&
                   r.fVScrollMode == 0 && r.fHScrollMode == 0 && r.fMinKind == 5 && r.fMaxKind == 5;
  if (isDefault) delsatt(record);
}

}  // namespace q7
