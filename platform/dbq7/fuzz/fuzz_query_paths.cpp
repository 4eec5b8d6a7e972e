// Feeds arbitrary attribute paths and values to the query builder over a table whose
// object field holds a few JSON documents: a path is refused as an invalid query or the
// query runs; SQL never fails on what the input holds (paths and values are bound), and
// what is found is a subset of the table. The input is a path, a 0 byte, a comparison
// byte and the value's text; a value that reads as a number is compared as a number.
#include <cstdlib>
#include <string>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/dbq7/fuzz/FuzzBase.h"

using namespace vkit;

namespace {

struct Fixture : fuzz::FuzzBase {
  Fixture() : FuzzBase("Docs", {{"doc", DBQ7_Object}}) {
    docs = table1;
    const char* texts[] = {R"({"a":1,"b":{"c":"x"},"list":[1,2,{"k":"v"}]})", R"({"a":"text","b":[true,null]})",
                           R"([1,2,3])", "not json", R"({"":0,"a.b":2,"\"q":3})"};
    for (const char* t : texts) {
      VRefPtr<CDBQ7Record> r = AdoptRef(docs->NewRecord(bc.Get()));
      if (!r || r->SetString(1, VString(t)) != VE_OK || r->Save() != VE_OK) std::abort();
    }
  }
  CDBQ7Table* docs = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* fixture = new Fixture();
  StErrorContextInstaller quiet(false, true);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  const std::string path = input.substr(0, zero);
  const std::string rest = zero == std::string::npos ? std::string() : input.substr(zero + 1);
  static const sLONG comparisons[] = {DBQ7_Equal, DBQ7_NotEqual, DBQ7_EqualLike, DBQ7_NotEqualLike, DBQ7_Greater,
                                      DBQ7_GreaterOrEqual, DBQ7_Lower, DBQ7_LowerOrEqual, DBQ7_IsNull, DBQ7_IsNotNull};
  const sLONG op = comparisons[(rest.empty() ? 0 : uint8_t(rest[0])) % std::size(comparisons)];
  const std::string text = rest.empty() ? std::string() : rest.substr(1);
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  const bool isNumber = !text.empty() && end && *end == 0;
  VRefPtr<CDBQ7Query> query = AdoptRef(fixture->docs->NewQuery());
  VError err = isNumber ? query->AddAttributeCriteria(fixture->docs->GetNthField(1), VString(path.c_str()), op, VReal(number))
                        : query->AddAttributeCriteria(fixture->docs->GetNthField(1), VString(path.c_str()), op,
                                                      VString(text.c_str()));
  if (err != VE_OK) {
    if (err != VE_DBQ7_INVALID_QUERY) std::abort();
    return 0;
  }
  VRefPtr<CDBQ7QueryResult> result = AdoptRef(fixture->docs->ExecuteQuery(query.Get(), fixture->bc.Get(), nullptr, &err));
  if (err != VE_OK || !result || !result->GetSelection()) std::abort();
  if (result->GetSelection()->CountRecordsInSelection() > 5) std::abort();
  return 0;
}
