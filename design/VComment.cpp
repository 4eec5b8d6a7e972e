#include "design/VComment.h"

#include <string>

#include "data/TableFunctions.h"
#include "database/CPseudoResContainer.h"
#include "database/VQ7Database.h"
#include "design/CommentText.h"

namespace q7 {

using vkit::VString;

void VComment::Export(VString& out, int32_t format) const {
  switch (format) {
    case eFormat_RTF: out = fRTF; break;
    case eFormat_Span: out = WriteCommentSpanText(ReadCommentRTF(fRTF)); break;
    default: out = WriteCommentPlainText(ReadCommentRTF(fRTF)); break;
  }
}

void VComment::Import(const VString& text, int32_t format) {
  const VString rtf = format == eFormat_Span ? WriteCommentRTF(ReadCommentSpanText(text)) : text;
  if (rtf.Std() == fRTF.Std()) return;
  fRTF = rtf;
  fChanged = true;
}

bool VComment::Save() {
  if (!fChanged || !fLock) return true;
  const VString plain = WriteCommentPlainText(ReadCommentRTF(fRTF));
  bool saved = false;
  if (fTable) {
    if (fField) SetFieldComment(fTable, fField, fRTF, plain, nullptr);
    else SetTableComment(fTable, fRTF, plain, nullptr);
    VString stored;  // the definition's writer keeps its errors to itself: read it back
    saved = (fField ? GetFieldComment(fTable, fField, stored) : GetTableComment(fTable, stored)) &&
            stored.Std() == fRTF.Std();
  } else if (CPseudoResContainer* container = fDatabase ? fDatabase->GetResourceContainer() : nullptr) {
    if (plain.IsEmpty()) {
      // An empty comment is no comment: nothing stays stored for it.
      const vkit::sWORD err = container->RemoveResource(fType, fID);
      saved = err == kRes_OK || err == kRes_NotFound;
    } else {
      const std::string bytes = fRTF.ToUTF8();
      saved = container->AddResData(fType, fID, bytes.data(), vkit::VSize(bytes.size())) == kRes_OK;
    }
  }
  if (saved) fChanged = false;
  return saved;
}

}  // namespace q7
