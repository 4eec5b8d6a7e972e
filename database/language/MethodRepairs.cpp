#include "database/language/MethodRepairs.h"

#include "database/CPseudoResContainer.h"
#include "database/catalogues/VMethodList.h"
#include "database/resources/ResourceResults.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

using namespace vkit;

VQ7Tokens* CreateRepairedMethodCode() {
  VQ7Tokens* code = VQ7Tokens::Create();
  VQ7FormulaBuilder builder;
  if (!code || !builder.PutComment(VString("automatically repaired method")) || !code->AddLine(builder.Create())) {
    if (code) code->Release();
    return nullptr;
  }
  return code;
}

bool RepairEmptyMethod(VMethodList& list, sLONG n) {
  VRefPtr<VMethodInfo> info = list.RetainNthMethodInfo(n);
  CPseudoResContainer* container = list.GetContainer();
  if (!info || !container || !list.GetDatabase()) return false;
  std::vector<uint8_t> bytes;
  if (container->GetResBytes(kCodeResourceType, info->GetID(), bytes) != kRes_OK || !bytes.empty()) return false;
  VRefPtr<VQ7Tokens> code = AdoptRef(CreateRepairedMethodCode());
  return code && code->WriteResource(list.GetDatabase(), info->GetID()) == 0;
}

bool RepairMethod(VMethodList& list, sLONG n, sLONG* outNewID) {
  if (outNewID) *outNewID = 0;
  if (!list.RetainNthMethodInfo(n) || !list.GetDatabase()) return false;
  VRefPtr<VQ7Tokens> code = AdoptRef(CreateRepairedMethodCode());
  sLONG id = 0;
  if (!code || code->AddResource(list.GetDatabase(), &id) != 0 || id == 0) return false;
  if (!list.Repair_SetNthMethodID(n, id)) return false;
  if (outNewID) *outNewID = id;
  return true;
}

}  // namespace q7
