// Test fixture for the open cases: stores database methods in an application database.
//   set_database_methods <structure> <data file> <number>=<line> [<number>=<line> ...]
// Each method is the lines given with its number, in order, of the compact token source
// form, stored as method code with the ID 100 + its number and entered in the database
// method table. Exit 0 done, 1 failed.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "database/CPseudoResContainer.h"
#include "database/application/VQ7Database_application_impl.h"
#include "language/engine/tests/TokenLines.h"
#include "platform/bedrock/errors/VErrorContext.h"

int main(int argc, char** argv) {
  using namespace q7;
  using namespace vkit;
  if (argc < 4) {
    std::fprintf(stderr, "usage: set_database_methods <structure> <data file> <number>=<line>...\n");
    return 1;
  }
  VRefPtr<VDatabaseStartupParameters> params = AdoptRef(new VDatabaseStartupParameters);
  params->fStructureFile = VFilePath(VString(argv[1]));
  params->fDataFile = VFilePath(VString(argv[2]));
  StErrorContextInstaller errors(false, true);
  VRefPtr<VQ7Database_application_impl> db = VQ7Database_application_impl::Open(params.Get(), false);
  if (!db) {
    std::fprintf(stderr, "set_database_methods: the database was not opened\n");
    return 1;
  }
  std::vector<sLONG> table(16, 0);
  std::map<int, std::vector<std::string>> methods;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t eq = arg.find('=');
    const int number = eq == std::string::npos ? 0 : std::atoi(arg.substr(0, eq).c_str());
    if (number < 1 || number > 16) {
      std::fprintf(stderr, "set_database_methods: bad method %s\n", arg.c_str());
      return 1;
    }
    table[size_t(number - 1)] = 100 + number;
    methods[number].push_back(arg.substr(eq + 1));
  }
  for (const auto& [number, lines] : methods)
    if (db->SaveTokens(100 + number, test::MakeMethod(lines).Get()) != 0) return 1;
  const sWORD err = db->GetResourceContainer()->AddResData(FourCC("DBPR"), 0, table.data(), VSize(table.size() * 4));
  return err == 0 ? 0 : 1;
}
