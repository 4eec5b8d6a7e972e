// The elementary operations on value cells: kinds, building, freeing, the hand-over copy
// (copy2cv: nothing duplicated, exactly one of the two cells may be freed afterwards),
// the deep copy (copycv), the in-place update, the copy for another process
// (copycv_clone: objects and collections cloned) and the comparison of references.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "language/values/cell/ValueKinds.h"

namespace q7 {

// The kind; length: the declared length for 24, the element size - 1 for 21, 255 for 0,
// else 0.
uint8_t GetCVKind(const champvar& cv, sWORD* outLength = nullptr);
bool SameCVKind(uint8_t kind1, sWORD length1, uint8_t kind2, sWORD length2);
bool SameCVKind(const champvar& a, const champvar& b);

bool IsNumericalKind(uint8_t kind);
bool IsRealKind(uint8_t kind);
bool IsAlphaKind(uint8_t kind);

// Makes the cell an empty value of the kind; its previous contents are not freed.
void BuildEmptyCV(uint8_t kind, sWORD length, champvar& cv);
// Makes a legacy pointer record the nil pointer.
void GetNullPointer(void* pointerRecord);

// Frees what the payload owns; the fields are left as they were.
void DisposeCV(champvar& cv);
// Frees, clears the owning fields and makes the cell undefined (5).
void effcv(champvar& cv);
// Frees cells 0 to n of a block of cells and the block; the block becomes none, n -1.
void effcv_array(char**& cells, sLONG& count);
// The empty value of the cell's own kind.
void ClearCV(champvar& cv);

// Shallow hand-over copy.
void copy2cv(const champvar& source, champvar& dest);
// Deep copy; false (and a valid, empty destination) when memory ran out or the kinds
// could not be updated.
bool copycv(const champvar& source, champvar& dest);
bool copycv_update(const champvar& source, champvar& dest);
// Makes *dest an exact copy of source's bytes, reusing it; false when the block layer failed.
bool UpdateHandle(char** source, char*** dest);
// The deep copy for another process: objects and collections are cloned.
bool copycv_clone(const champvar& source, champvar& dest);
// Replaces the object by a deep clone (none stays none); false when the cloner failed.
bool CloneJSONObject(vkit::VJSONObject** object);
// Whether both cells are of one kind and designate the same storage.
bool EqualCVReferences(const champvar& a, const champvar& b);

}  // namespace q7
