// The language context of a process for one database, in the least form the value layer
// needs: its variable tables (process variables here, interprocess variables in the
// root, locals per call frame), its owner identifier, its error, its date setting, and
// the portable (flattened) form of variable names.
#pragma once

#include <map>
#include <mutex>

#include "language/values/pointers/ILanguageContext.h"
#include "language/values/variables/VQ7Variables.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VCollator.h"

namespace q7 {

// What the contexts of one database share: the collator, the text policy and the
// interprocess variables.
class VDBLanguageRoot : public vkit::VRefCountedObject {
 public:
  VDBLanguageRoot(bool unicode, const char* locale = "en");
  bool IsUnicode() const { return fUnicode; }
  const vkit::VCollator* GetCollator() const { return fCollator.Get(); }
  VQ7Variables* GetInterprocessVariables() const { return fInterprocess.Get(); }

 private:
  ~VDBLanguageRoot() override = default;
  bool fUnicode;
  vkit::VRefPtr<vkit::VCollator> fCollator;
  vkit::VRefPtr<VQ7Variables> fInterprocess;
};

class VDBLanguageContext : public vkit::VObject, public ILanguageContext {
 public:
  // host: the context this one runs on behalf of, or none.
  explicit VDBLanguageContext(VDBLanguageRoot* root, VDBLanguageContext* host = nullptr);
  ~VDBLanguageContext() override;

  VDBLanguageRoot* GetRoot() const { return fRoot.Get(); }
  // The owner that keeps the error state: the host chain's end.
  VDBLanguageContext* GetParentOwner();

  sWORD GetError() { return GetParentOwner()->fError; }
  void SetError(sWORD error) { GetParentOwner()->fError = error; }
  bool IsAborting() { return GetParentOwner()->fAborting; }
  void Abort(bool byUser);
  void SetLocalDates(bool local) { fLocalDates = local; }

  // Call frames: each has its own local variables; 0 names the current frame.
  uint32_t PushCallFrame();
  void PopCallFrame();
  uint32_t GetCurrentFrameID() const { return fFrames.empty() ? 0 : fFrames.rbegin()->first; }
  // The table of a scope: 0 locals of the frame (0 = current), 1 process, 2 interprocess.
  VQ7Variables* GetVariables(uint8_t scope, uint32_t frameID);

  // The variable as a shallow copy (the table keeps its contents); false when none.
  bool GetVariable(uint8_t scope, const uint8_t* name, uint32_t owner, champvar& out);

  // ILanguageContext
  uint32_t GetOwnerID() const override { return fOwnerID; }
  bool IsLocalDates() const override;
  const vkit::VCollator* GetCollator() const override { return fRoot->GetCollator(); }
  VQ7Pointer* CreateVariablePointer(uint8_t scope, const uint8_t* tokenName, sLONG index1, sLONG index2) override;
  bool ResolveVariableName(const uint8_t* tokenName, uint8_t scope, uint32_t owner, uint8_t* buffer,
                           sLONG size) override;
  bool FlattenVariableName(uint8_t scope, const uint8_t* tokenName, bool swap, uint8_t* buffer, sLONG size,
                           sLONG* outLength) override;
  bool UnflattenVariableName(const uint8_t* bytes, sLONG count, sLONG* outConsumed, uint8_t* outScope,
                             uint8_t* outName, sLONG nameSize, bool swap) override;
  champvar* GetVariableValue(uint8_t scope, const uint8_t* tokenName, uint32_t owner) override;
  ILanguageContext* GetVariableContext(uint8_t scope, const uint8_t* tokenName, uint32_t owner) override;
  int SetVariable(uint8_t scope, const uint8_t* tokenName, uint32_t owner, champvar& value, unsigned flags) override;

 private:
  // The context that holds variables of a scope for an owner identifier (0: this one).
  VDBLanguageContext* _Holder(uint8_t scope, uint32_t owner);
  VQ7Variables* _Table(uint8_t scope, uint32_t owner);

  vkit::VRefPtr<VDBLanguageRoot> fRoot;
  VDBLanguageContext* fHost;
  uint32_t fOwnerID;
  sWORD fError = 0;
  bool fAborting = false;
  bool fAbortedByUser = false;
  bool fLocalDates = true;
  vkit::VRefPtr<VQ7Variables> fProcess;
  std::map<uint32_t, vkit::VRefPtr<VQ7Variables>> fFrames;  // by frame identifier
};

}  // namespace q7
