// Listing the method paths of a database or of one form: in the order of the method and
// form lists, skipping what is in the trash, optionally only the code modified after a
// stamp. Forms list their form method, then their objects' methods (pages 0 to the last,
// sub-objects depth first).
#pragma once

#include <vector>

#include "platform/bedrock/text/VString.h"

namespace q7 {

class VDBQ7TableProxy;
class VFormInfo;
class VQ7Database;

// Errors of a form's objects.
constexpr int32_t kErrorDuplicateObjectName = -9802;  // parameter "path"
constexpr int32_t kErrorUnnamedObjectWithMethod = -9803;  // parameter "form"

class VMethodPathSearchContext {
 public:
  VMethodPathSearchContext(VQ7Database* database, int32_t kinds) : fDatabase(database), fKinds(kinds) {}

  // With a stamp of 1 or more, only code whose resource changed after it is listed.
  void SetStampFilter(int32_t stamp);

  VQ7Database* GetDatabase() const { return fDatabase; }
  int32_t GetKinds() const { return fKinds; }
  bool IsListed(int32_t codeID) const;
  // With the filter on, a listing stops once it holds as many paths as changed code.
  bool IsFull(size_t listed) const { return fFilter && listed >= fModified.size(); }

 private:
  VQ7Database* fDatabase;
  int32_t fKinds;
  bool fFilter = false;
  std::vector<int32_t> fModified;  // ascending
};

// The result of a listing: 0, or the error of a form's objects with its parameter (the
// path of a duplicate name, the display name of a form). Paths listed before stay.
struct ListingResult {
  int32_t fError = 0;
  vkit::VString fParameter;
};

ListingResult GetAllMethodsPaths(VMethodPathSearchContext& context, std::vector<vkit::VString>& ioPaths);
// table: the form's table, null for a project form.
ListingResult GetFormMethodsPaths(const VFormInfo& form, const VDBQ7TableProxy* table,
                                  VMethodPathSearchContext& context, std::vector<vkit::VString>& ioPaths);

}  // namespace q7
