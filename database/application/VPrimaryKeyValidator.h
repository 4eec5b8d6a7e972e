// The primary-key check of the running application database: asks the engine which tables
// have no valid primary key (none, or one whose values hold duplicates or nulls) and counts
// those the database still has. A short-lived object of its caller.
#pragma once

#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

class VQ7Database_application_impl;

// The engine's reasons, "primaryKeyValidityState".
enum : vkit::sLONG { kPrimaryKeyDuplicates = 2, kPrimaryKeyNulls = 3, kPrimaryKeyMissing = 4 };

class VPrimaryKeyValidator {
 public:
  explicit VPrimaryKeyValidator(VQ7Database_application_impl* database) : fDatabase(database) {}

  struct FaultyTable {
    vkit::VString fName;
    vkit::sLONG fState;
  };

  // Runs the check (waiting while the engine builds indexes); VE_OK, or "vkit" 1 without a
  // database or engine base. The result and counts are read afterwards.
  vkit::VError CheckValidity();
  vkit::sLONG GetFaultyTableCount() const { return sLONG(fFaulty.size()); }
  // Of those, the tables the engine says cannot be journaled without a valid key: the
  // engine has no such question, so none.
  vkit::sLONG GetJournalBlockingCount() const { return fJournalBlocking; }
  const std::vector<FaultyTable>& GetFaultyTables() const { return fFaulty; }
  const vkit::VJSONObject* GetResult() const { return fResult.Get(); }
  // The dialog listing the faulty tables belongs to the window layer, which is not built:
  // 1 ("close") without showing anything; outError "vkit" 1 when there is no result.
  vkit::sLONG ShowErrorDialog(vkit::VError& outError, vkit::uLONG context);

 private:
  using sLONG = vkit::sLONG;
  VQ7Database_application_impl* fDatabase;
  vkit::VRefPtr<vkit::VJSONObject> fResult;
  std::vector<FaultyTable> fFaulty;
  sLONG fJournalBlocking = 0;
};

}  // namespace q7
