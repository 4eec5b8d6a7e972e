// The comment of one design object (a piece of code, a form, an explorer group, a table or
// a field), as the comment manager loads it: its text kept as RTF, whether it changed, and
// the user lock it holds when it was loaded for editing. Reference counted: the lock is
// given back with the last reference.
#pragma once

#include "database/VQ7UserLockManager.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VDBQ7TableProxy;
class VQ7Database;

class VComment : public vkit::VRefCountedObject {
 public:
  enum EFormat : int32_t { eFormat_Plain = 0, eFormat_RTF = 1, eFormat_Span = 2 };

  void Export(vkit::VString& out, int32_t format) const;
  // Replaces the text (RTF, or span-tagged text converted to RTF); changed when it differs.
  void Import(const vkit::VString& text, int32_t format);
  // Writes a changed comment that holds its lock; nothing otherwise. False when the
  // store refused it (the comment stays changed).
  bool Save();
  bool HoldsLock() const { return bool(fLock); }
  bool IsChanged() const { return fChanged; }

 private:
  friend class VCommentManager;
  VComment() = default;
  ~VComment() override = default;

  vkit::VString fRTF;
  bool fChanged = false;
  vkit::VRefPtr<VQ7UserLock> fLock;
  // Where it is stored: a structure resource (type, ID), or the definition of a table or
  // of one of its fields (field 0: the table).
  VQ7Database* fDatabase = nullptr;
  vkit::OsType fType = 0;
  vkit::sLONG fID = 0;
  VDBQ7TableProxy* fTable = nullptr;
  vkit::sWORD fField = 0;
};

}  // namespace q7
