// Feeds arbitrary query texts to the engine's query-text reader over a table of a few
// fields of each queryable kind (dates, times and object paths too): a text is refused with one of the reader's errors, or
// the query runs; SQL never fails on what the text holds (values are bound, names are
// the table's own), and what is found is a subset of the table.
#include <cstdlib>
#include <string>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/dbq7/CDBQ7QueryText.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/dbq7/fuzz/FuzzBase.h"

using namespace vkit;

namespace {

constexpr int kRecords = 6;

struct Fixture : fuzz::FuzzBase {
  Fixture()
      : FuzzBase("Things", {{"b", DBQ7_Bool}, {"n", DBQ7_Long}, {"r", DBQ7_Real}, {"s", DBQ7_String}, {"t", DBQ7_Text},
                            {"p", DBQ7_Picture}, {"d", DBQ7_Time}, {"du", DBQ7_Duration}, {"o", DBQ7_Object}}) {
    things = table1;
    const char* texts[] = {"a", "it's", "x@y", "", "red fox", "1 OR 1=1"};
    for (int i = 0; i < kRecords; ++i) {
      VRefPtr<CDBQ7Record> r = AdoptRef(things->NewRecord(bc.Get()));
      if (!r || r->SetBoolean(1, i % 2) != VE_OK || r->SetLong(2, i - 2) != VE_OK || r->SetReal(3, i * 1.5) != VE_OK ||
          r->SetString(4, VString(texts[i])) != VE_OK || r->SetString(5, VString(texts[kRecords - 1 - i])) != VE_OK ||
          r->SetTime(7, Day(i)) != VE_OK || r->SetDuration(8, VDuration(i * 3600000LL)) != VE_OK ||
          r->SetString(9, VString(i % 3 ? "{\"a\":[{\"b\":1},2],\"d\":\"2020-03-01T00:00:00.000Z\"}" : texts[i])) != VE_OK ||
          r->Save() != VE_OK)
        std::abort();
    }
    parser = AdoptRef(things->NewQueryTextParser());
  }
  static VTime Day(int i) {
    VTime t;
    t.FromUTCTime(2020, 3, 1 + i);
    return t;
  }
  VRefPtr<CDBQ7QueryTextParser> parser;
  CDBQ7Table* things = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* fixture = new Fixture();
  StErrorContextInstaller quiet(false, true);
  const std::string input(reinterpret_cast<const char*>(data), size);
  VRefPtr<CDBQ7Query> query = AdoptRef(fixture->things->NewQuery());
  VError err = query->ReadFromText(fixture->parser.Get(), VString(std::string_view(input)));
  if (err != VE_OK) {
    if (err != VE_DBQ7_INVALID_QUERY && err != VE_DBQ7_WRONG_FIELD && err != VE_DBQ7_WRONG_VALUE_KIND &&
        err != VE_DBQ7_WRONG_TABLE)
      std::abort();
    return 0;
  }
  VRefPtr<CDBQ7QueryResult> result =
      AdoptRef(fixture->things->ExecuteQuery(query.Get(), fixture->bc.Get(), nullptr, &err));
  if (err != VE_OK || !result || !result->GetSelection()) std::abort();
  if (result->GetSelection()->CountRecordsInSelection() > kRecords) std::abort();
  return 0;
}
