// Conversions of value cells: plain values out of a cell, the kind adjustment that
// copies a value into a cell of another kind, and the assignment entry point.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "language/values/cell/DataSourceError.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7Pointer;

// Flags of DataSourceSetValue.
constexpr unsigned kAssignCount = 1;
constexpr unsigned kAssignHandOver = 2;
constexpr unsigned kAssignConvert = 4;
constexpr unsigned kAssignBoolNumbers = 8;
// Flags of copycv_adjustetype_uninitialized.
constexpr unsigned kAdjustBoolNumbers = 8;
constexpr unsigned kAdjustBlobToPicture = 0x10;
constexpr unsigned kAdjustTextToLocalDate = 0x40;
constexpr unsigned kAdjustTextToUTCDate = 0x80;

// Plain values; the out value is written also on failure (0, 0.0, false, empty).
sLONG cv2long(const champvar& cv);
bool CVToLong(const champvar& cv, sLONG* out, bool booleansAllowed);
bool CVToWord(const champvar& cv, sWORD* out, bool booleansAllowed);
bool CVToReal(const champvar& cv, Real* out, bool booleansAllowed);
bool CVToLong8(const champvar& cv, sLONG8* out, bool booleansAllowed);
bool CVToBool(const champvar& cv, bool* out, bool numbersAllowed);
bool CVToMacPString(const champvar& cv, uint8_t* pascalText, sLONG size, bool cutAllowed);
bool CVToMacTextHandle(const champvar& cv, char*** outBlock);
bool CVToString(const champvar& cv, vkit::VString& out);
// The pointer of a pointer (40) or legacy pointer (23) cell: none for a nil record or a
// cell without record; false (and none) for every other kind. The previous pointer of out
// is released.
bool CVToPointer(const champvar& cv, vkit::VRefPtr<VQ7Pointer>& out);
// A pointer cell (40) holds pointer (one more reference) and releases its previous one.
void SetPointerOfCell(champvar& cv, const VQ7Pointer* pointer);
// The cell becomes a Unicode text (33) with a new tag; its previous contents are not freed.
int VStringToCV(const vkit::VString& text, champvar& cv);

// Copies source into dest converted to dest's kind; false leaves dest unchanged (except
// where the conversion rules say otherwise).
bool copycv_adjustetype(const champvar& source, champvar& dest, bool booleansAndNumbers, bool cutAllowed);
// Builds dest (not initialised) as a value of the kind from source; on failure dest is
// undefined (5).
bool copycv_adjustetype_uninitialized(const champvar& source, champvar& dest, uint8_t kind, sWORD length,
                                      unsigned flags);
// The cell becomes a legacy text holding a copy of the Pascal string's bytes.
void transhandle(const uint8_t* pascalText, champvar& cv);
int _CopyAndAdjustTypeArrayElements(const champvar& source, champvar& dest);
// Assigns source to dest: 0, -2 (no conversion possible) or -3 (the copy failed).
int DataSourceSetValue(champvar& dest, champvar& source, bool kindChangeAllowed, unsigned flags);

}  // namespace q7
