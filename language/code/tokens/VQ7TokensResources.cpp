// Method code in the structure: reading and writing "CCQ7" resources of a database.
#include <vector>

#include "database/CPseudoResContainer.h"
#include "database/VQ7Database.h"
#include "language/code/tokens/VQ7Tokens.h"

namespace q7 {

namespace {

constexpr sWORD kNoContainer = -1;
constexpr sWORD kResourceNotFound = -5;

sWORD _SetError(sWORD* outError, sWORD error) {
  if (outError) *outError = error;
  return error;
}

}  // namespace

sWORD VQ7Tokens::WriteResource(VQ7Database* database, sLONG id) const {
  CPseudoResContainer* container = database ? database->GetResourceContainer() : nullptr;
  if (!container) return kNoContainer;
  vkit::VMemoryBuffer<> block;
  if (!Pack(block, database->WithUnicodeTokens(), false)) return kPackedCodeMemoryFull;
  return container->AddResData(kCodeResourceType, id, block.GetDataPtr(), block.GetDataSize());
}

sWORD VQ7Tokens::AddResource(VQ7Database* database, sLONG* outID) const {
  if (outID) *outID = 0;
  CPseudoResContainer* container = database ? database->GetResourceContainer() : nullptr;
  if (!container) return kNoContainer;
  // Pack before asking for an ID, so that a failure leaves the container as it was.
  vkit::VMemoryBuffer<> block;
  if (!Pack(block, database->WithUnicodeTokens(), false)) return kPackedCodeMemoryFull;
  sWORD error = 0;
  sLONG id = container->UniqueID32(kCodeResourceType, &error);
  if (error == 0 && id == 0) error = kNoContainer;
  if (error == 0) error = container->AddResData(kCodeResourceType, id, block.GetDataPtr(), block.GetDataSize());
  if (error == 0 && outID) *outID = id;
  return error;
}

VQ7Tokens* LoadTokens(const VQ7Database* database, sLONG methodID, sWORD* outError) {
  _SetError(outError, 0);
  if (methodID == 0 || !database) return nullptr;
  const CPseudoResContainer* container = database->GetResourceContainer();
  if (!container) return nullptr;
  std::vector<uint8_t> block;
  if (!container->GetResData(kCodeResourceType, methodID, block)) {
    _SetError(outError, kResourceNotFound);
    return nullptr;
  }
  return VQ7Tokens::CreateTokens(block.data(), block.size(), outError);
}

}  // namespace q7
