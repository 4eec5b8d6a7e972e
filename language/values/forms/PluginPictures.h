// Pictures and Unicode texts in the forms plug-ins exchange. A legacy picture handle is a
// relocatable block holding the picture in the toolbox's picture blob form (the form is
// ours: plug-ins built for this program read and write it); a block of other bytes coming
// back from a plug-in is kept as the picture's data as it stands.
//
// A picture cell (10) in legacy form holds an unsigned 32-bit size and the handle; a
// picture array (19) in legacy form holds one handle (or none) per element. Conversions
// return 0 or -3 (memory; the cell is then undefined); release frees the data the cell
// held before; changed tells whether the cell now holds a new representation.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace vkit {
class VPicture;
}

namespace q7 {

// The legacy handle of a picture (a new block the caller owns), or none.
char** GetPicHandle(const vkit::VPicture& picture);
// The picture a legacy handle holds (an empty picture for none).
void PictureFromPicHandle(char** handle, vkit::VPicture& picture);

int ConvertVPictureToPicHandle(champvar& cv, bool release, bool* changed);
int TestConvertVPictureToPicHandle(const champvar& cv, bool* needs);
// flagA, flagB: the toolbox's conversion options of single pictures (unused by our form).
int ConvertPicHandleToVPicture(champvar& cv, bool flagA, bool release, bool flagB, bool* changed);
int ConvertVPictureArrayToPicHandleArray(const champvar& from, champvar& to, bool release);
int ConvertPicHandleArrayToVPictureArray(const champvar& from, champvar& to, bool release);

// Makes every string of a Unicode text (33), Unicode text array (34) or two-dimensional
// array of such rows private and exactly as large as its text; false at the first string
// that cannot be copied.
bool PrepareCVForExport(champvar& cv);
// After a plug-in call: a length above the capacity is cut; the text ends with a 0 unit;
// a string without buffer has length 0.
void CheckInlineStringAfterPluginCall(vkit::VInlineString& text);

}  // namespace q7
