#include "design/VCommentManager.h"

#include <string>
#include <vector>

#include "data/TableFunctions.h"
#include "data/VDBQ7TableProxy.h"
#include "database/CPseudoResContainer.h"
#include "database/VQ7Database.h"

namespace q7 {

using vkit::sLONG;
using vkit::sWORD;
using vkit::VString;

namespace {

// The comment's user lock, asked when it is loaded for editing: a refusal leaves it
// without one.
void Lock(VQ7Database* database, EUserLockKind kind, sLONG id, bool readOnly,
          const VCommentManager::LockRequest& lock, vkit::VRefPtr<VQ7UserLock>& out) {
  if (readOnly) return;
  out = VQ7UserLockManager::Acquire({UserLockKey{database, kind, id}}, lock.fOwner, lock.fOptions, lock.fStopWaiting);
}

}  // namespace

VComment* VCommentManager::LoadObjectComment(VQ7Database* database, vkit::OsType type, sLONG id, bool readOnly,
                                             const LockRequest& lock) {
  CPseudoResContainer* container = database ? database->GetResourceContainer() : nullptr;
  EUserLockKind kind;
  if (type == kCodeComment) kind = EUserLockKind::MethodComment;
  else if (type == kFormComment) kind = EUserLockKind::FormComment;
  else if (type == kGroupComment) kind = EUserLockKind::GroupComment;
  else return nullptr;
  if (!container || id <= 0) return nullptr;
  auto* comment = new VComment;
  comment->fDatabase = database;
  comment->fType = type;
  comment->fID = id;
  Lock(database, kind, id, readOnly, lock, comment->fLock);
  std::vector<uint8_t> bytes;
  if (container->GetResData(type, id, bytes))
    comment->fRTF = VString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return comment;
}

VComment* VCommentManager::LoadTableComment(VQ7Database* database, VDBQ7TableProxy* table, bool readOnly,
                                            const LockRequest& lock) {
  return LoadFieldComment(database, table, 0, readOnly, lock);
}

VComment* VCommentManager::LoadFieldComment(VQ7Database* database, VDBQ7TableProxy* table, sWORD field, bool readOnly,
                                            const LockRequest& lock) {
  if (!database || !table || field < 0) return nullptr;
  auto* comment = new VComment;
  comment->fDatabase = database;
  comment->fTable = table;
  comment->fField = field;
  Lock(database, EUserLockKind::Table, table->GetTableNo(), readOnly, lock, comment->fLock);
  if (field) GetFieldComment(table, field, comment->fRTF);
  else GetTableComment(table, comment->fRTF);
  return comment;
}

}  // namespace q7
