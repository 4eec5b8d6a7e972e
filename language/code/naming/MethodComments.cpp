#include "language/code/naming/MethodComments.h"

namespace q7 {

VComment* RetainComment(VQ7Database* database, const VMethodPath& path, VCodeDescriptor* code, bool readOnly,
                        const VCommentManager::LockRequest& lock) {
  if (!database || !code) return nullptr;
  const EMethodPathKind kind = path.GetKind();
  if ((kind == ePath_ProjectForm && !path.GetName().IsNullOrEmpty()) || path.IsTableFormMethod()) {
    vkit::VRefPtr<VFormInfo> form = code->aRetainFormInfo();
    return form ? VCommentManager::LoadObjectComment(database, VCommentManager::kFormComment, form->GetFormID(),
                                                     readOnly, lock)
                : nullptr;
  }
  if (kind == ePath_Trigger && !path.GetTableName().IsNullOrEmpty())
    return VCommentManager::LoadTableComment(database, code->GetAssociatedTable(), readOnly, lock);
  return VCommentManager::LoadObjectComment(database, VCommentManager::kCodeComment, code->GetCodeID(), readOnly, lock);
}

vkit::VString GetCommentText(const VComment& comment) {
  vkit::VString text;
  comment.Export(text, VComment::eFormat_Plain);
  if (!text.IsEmpty()) comment.Export(text, VComment::eFormat_Span);
  return text;
}

bool SetCommentText(VComment& comment, const vkit::VString& text) {
  comment.Import(text, VComment::eFormat_Span);
  return comment.Save();
}

}  // namespace q7
