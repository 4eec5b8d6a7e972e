// Loads the comments of design objects from where the structure keeps them: code ("CCHE",
// by code ID), forms ("FOHE", by form ID) and explorer groups ("GRHE") as structure
// resources of RTF text; tables and fields in their definitions (the "rtf" and "text"
// comment forms). A comment loaded for editing first asks the object's user lock; when it
// is refused the comment comes back without its lock, and cannot be saved.
#pragma once

#include <functional>

#include "design/VComment.h"

namespace q7 {

class VCommentManager {
 public:
  // Who asks the user lock and how long to wait (VQ7UserLockManager's options; stopWaiting,
  // may be empty, ends a wait).
  struct LockRequest {
    const void* fOwner = nullptr;
    uint32_t fOptions = VQ7UserLockManager::kOptionOneAttempt;
    std::function<bool()> fStopWaiting;
  };

  static constexpr vkit::OsType kCodeComment = vkit::FourCC("CCHE");
  static constexpr vkit::OsType kFormComment = vkit::FourCC("FOHE");
  static constexpr vkit::OsType kGroupComment = vkit::FourCC("GRHE");

  // A new comment (one reference for the caller), or null: no database, no resources, an
  // ID that is not positive or a type of no comment.
  static VComment* LoadObjectComment(VQ7Database* database, vkit::OsType type, vkit::sLONG id, bool readOnly,
                                     const LockRequest& lock);
  static VComment* LoadTableComment(VQ7Database* database, VDBQ7TableProxy* table, bool readOnly,
                                    const LockRequest& lock);
  static VComment* LoadFieldComment(VQ7Database* database, VDBQ7TableProxy* table, vkit::sWORD field, bool readOnly,
                                    const LockRequest& lock);
};

}  // namespace q7
