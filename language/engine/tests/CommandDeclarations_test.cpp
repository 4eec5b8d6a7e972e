// The declarations of the built-in commands: the shape of the two tables, what declaring
// them does to a catalogue, and how their commands dispatch in cooperative and
// preemptive processes when a handler is or is not registered.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "language/engine/catalogue/CommandHandlerRegistry.h"
#include "language/engine/catalogue/CoreRuntimeCommands.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/commands/EngineCommandHandlers.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/tasks/VTask.h"

namespace q7 {
namespace {

constexpr sLONG kLastOrdinary = 1517;

// Private commands that may run in a preemptive process.
const std::set<sLONG> kPreemptivePrivate = {1460, 1467, 1483, 1490, 1492, 1493, 1494, 1496, 1497, 1499, 1520};

TEST(CommandDeclarations, OrdinaryTableCoversItsNumbersOnceWithItsFlags) {
  std::set<sLONG> numbers;
  std::set<std::string> handlers;
  sLONG preemptive = 0, previous = 0;
  for (const CommandDeclaration& row : GetCoreRuntimeCommands()) {
    ASSERT_GT(row.fFirst, previous) << row.fHandler;  // ascending, no overlap
    ASSERT_LE(row.fFirst, row.fLast) << row.fHandler;
    ASSERT_TRUE(row.fFlags == 0 || row.fFlags == kCommandThreadSafe) << row.fHandler;
    for (sLONG n = row.fFirst; n <= row.fLast; ++n) numbers.insert(n);
    if (row.fFlags) preemptive += row.fLast - row.fFirst + 1;
    handlers.insert(row.fHandler);
    previous = row.fLast;
  }
  EXPECT_EQ(numbers.size(), 1270u);
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), kLastOrdinary);
  EXPECT_EQ(preemptive, 510);
  EXPECT_EQ(handlers.size(), 1128u);
}

TEST(CommandDeclarations, PrivateTableKeepsItsOrderNumbersAndFlags) {
  auto rows = GetCoreRuntimePrivateCommands();
  ASSERT_EQ(rows.size(), 63u);
  EXPECT_EQ(rows.front().fNumber, 1349);
  EXPECT_EQ(rows.back().fNumber, 1520);
  std::set<sLONG> numbers, ordinary;
  for (const CommandDeclaration& row : GetCoreRuntimeCommands())
    for (sLONG n = row.fFirst; n <= row.fLast; ++n) ordinary.insert(n);
  sLONG highest = 0;
  for (const PrivateCommandDeclaration& row : rows) {
    EXPECT_TRUE(numbers.insert(row.fNumber).second) << row.fNumber;
    EXPECT_EQ(ordinary.count(row.fNumber), 0u) << row.fNumber;
    EXPECT_EQ(row.fFlags, kPreemptivePrivate.count(row.fNumber) ? kCommandThreadSafe : 0u) << row.fNumber;
    highest = std::max<sLONG>(highest, row.fNumber);
  }
  EXPECT_EQ(highest, 1524);
}

// A catalogue built from a syntax file with a line for every ordinary number (a few left
// empty) and the real declarations, made the program's for the dispatch tests.
class DeclaredCatalogue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Stand-ins for handlers of libraries not built yet: one preemptive-safe private
    // command and one that is not.
    RegisterCommandHandler("do_ThrowError", &Probe);
    RegisterCommandHandler("cmd_menu_Dump", &Probe);
    sPath = ::testing::TempDir() + "declared.q7syntax";
    std::ofstream file(sPath, std::ios::binary | std::ios::trunc);
    for (sLONG n = 1; n <= kLastOrdinary; ++n) {
      if (n % 100 != 64) file << "Command " << n << ":1:L";
      file << '\n';
    }
    file.close();
    std::vector<vkit::VString> themes = {"Commands"};
    ASSERT_TRUE(VLegacyLanguage::Get()->InitWithSyntaxFile(vkit::VString(sPath), vkit::VString(Q7_RESOURCES_DIR), themes,
                                                           true, &Declare));
  }
  static void TearDownTestSuite() { std::remove(sPath.c_str()); }

  static void Declare(VLegacyLanguage* language) {
    DeclareCoreRuntimeCommands(language);
    DeclareCoreRuntimePrivateCommands(language);
  }
  static void Probe(runtimeq7Link* link) {
    if (!link->fResult) return;
    BuildEmptyCV(kCV_Long, 0, *link->fResult);
    link->fResult->SetLong(link->fCommand);
  }
  static VLegacyLanguage* L() { return VLegacyLanguage::Get(); }

  // Runs command n; the check's answer, and whether a handler set the result.
  static sWORD Run(VDBLanguageContext& context, sLONG n, bool* ran = nullptr) {
    champvar cell;
    BuildEmptyCV(kCV_Undefined, 0, cell);
    runtimeq7Link link;
    link.fResult = &cell;
    link.fCommand = n;
    sWORD r = context.ExecuteCommand(&link);
    if (ran) *ran = cell.GetKind() == kCV_Long && cell.GetLong() == n;
    effcv(cell);
    return r;
  }

  static std::string sPath;
};

std::string DeclaredCatalogue::sPath;

TEST_F(DeclaredCatalogue, EntriesTakeTheirHandlersAndFlags) {
  EXPECT_EQ(L()->GetCommandCount(), 1524);  // grown by the last private commands
  struct Case {
    sLONG fNumber;
    LanguageHandler fHandler;
    uint32_t fFlags;
  };
  const Case cases[] = {
      {311, &do_nop, kCommandThreadSafe},
      {1, nullptr, kCommandThreadSafe},   // a run whose handler is not registered yet
      {5, nullptr, 0},
      {64, nullptr, 0},                   // an empty line without a row
      {1496, static_cast<LanguageHandler>(&do_ObGet), kCommandPrivate | kCommandThreadSafe},
      {1484, static_cast<LanguageHandler>(&do_DataSourceSetValue), kCommandPrivate},
      {1460, static_cast<LanguageHandler>(&do_GetMethodTokens), kCommandPrivate | kCommandThreadSafe},
      {1520, &Probe, kCommandPrivate | kCommandThreadSafe},
      {1338, &Probe, kCommandPrivate},
      {1339, nullptr, kCommandPrivate},
  };
  for (const Case& c : cases) {
    const VQ7LanguageCommand* command = L()->GetCommand(c.fNumber);
    ASSERT_NE(command, nullptr) << c.fNumber;
    EXPECT_EQ(command->GetHandler(), c.fHandler) << c.fNumber;
    EXPECT_EQ(command->GetFlags(), c.fFlags) << c.fNumber;
  }
  // Between the file's end and the private numbers: the shared undefined entry.
  EXPECT_EQ(L()->GetCommand(1518), VQ7LanguageCommand::GetUndefined());
  EXPECT_EQ(L()->FindCommandByName("_Q7 Generate JSON Menu"), 1486);
  EXPECT_EQ(L()->FindCommandByName("Test Cache"), 1398);
}

TEST_F(DeclaredCatalogue, CommandsWithoutHandlerGiveError33InBothTables) {
  auto root = vkit::AdoptRef(new VDBLanguageRoot(true));
  const sLONG unbound[] = {1, 5, 64, 1339, 1518};
  VDBLanguageContext cooperative(root.Get());
  bool ran = false;
  for (sLONG n : unbound) EXPECT_EQ(Run(cooperative, n), kErrQ7_UnknownCommand) << n;
  EXPECT_EQ(Run(cooperative, 311), 0);
  EXPECT_EQ(Run(cooperative, 1338, &ran), 0);
  EXPECT_TRUE(ran);

  std::vector<sWORD> preemptive;
  sWORD nop = -1, safe = -1, unsafe = -1;
  bool safeRan = false, unsafeRan = false;
  auto task = vkit::AdoptRef(new vkit::VTask("preemptive", vkit::eTaskKindPreemptive, [&](vkit::VTask*) {
    VDBLanguageContext context(root.Get());
    for (sLONG n : unbound) preemptive.push_back(Run(context, n));
    nop = Run(context, 311);
    safe = Run(context, 1520, &safeRan);
    unsafe = Run(context, 1338, &unsafeRan);
    return 0;
  }));
  ASSERT_EQ(task->Run(), vkit::VE_OK);
  ASSERT_TRUE(task->WaitForDeath(10000));
  EXPECT_EQ(preemptive, std::vector<sWORD>(std::size(unbound), kErrQ7_UnknownCommand));
  EXPECT_EQ(nop, 0);
  EXPECT_EQ(safe, 0);
  EXPECT_TRUE(safeRan);
  EXPECT_EQ(unsafe, kErrQ7_NotThreadSafe);
  EXPECT_FALSE(unsafeRan);
}

TEST(CommandHandlerRegistry, RegistersByNameAndIgnoresEmptyEntries) {
  EXPECT_EQ(FindCommandHandler("do_nop"), &do_nop);  // the engine's own, from the start
  EXPECT_EQ(FindCommandHandler("do_no_such_handler"), nullptr);
  static const NamedCommandHandler kLibrary[] = {{"test_RegistryProbe", &do_nop}, {nullptr, &do_nop}, {"", &do_nop}};
  RegisterCommandHandlers(kLibrary);
  EXPECT_EQ(FindCommandHandler("test_RegistryProbe"), &do_nop);
  EXPECT_EQ(FindCommandHandler(""), nullptr);
  RegisterCommandHandler("test_RegistryProbe", nullptr);  // a null handler changes nothing
  EXPECT_EQ(FindCommandHandler("test_RegistryProbe"), &do_nop);
}

TEST(EngineCommandHandlers, PrivateCommandsReadTheirArgumentsFromTheCallRecord) {
  auto root = vkit::AdoptRef(new VDBLanguageRoot(true));
  VDBLanguageContext context(root.Get());
  auto collection = vkit::AdoptRef(new vkit::VJSONArray);
  champvar cells[3], result;
  BuildEmptyCV(kCV_Collection, 0, cells[0]);
  cells[0].SetCollection(collection.Get());  // borrowed: the test's reference keeps it
  BuildEmptyCV(kCV_Long, 0, cells[1]);
  cells[1].SetLong(1);
  BuildEmptyCV(kCV_Long, 0, cells[2]);
  cells[2].SetLong(7);
  BuildEmptyCV(kCV_Undefined, 0, result);
  for (champvar& cell : cells) cell.fFlag = kArgumentValue;  // the entries' marks: values
  ArgumentEntry entries[3] = {reinterpret_cast<ArgumentEntry>(&cells[0]), reinterpret_cast<ArgumentEntry>(&cells[1]),
                              reinterpret_cast<ArgumentEntry>(&cells[2])};
  runtimeq7Link link;
  link.fContext = &context;
  link.fResult = &result;
  link.fArguments = entries;
  link.fArgumentCount = 3;
  do_ObSet(&link);
  EXPECT_EQ(collection->GetCount(), 2);
  link.fArgumentCount = 2;
  do_ObGet(&link);
  Real value = 0;
  ASSERT_TRUE(CVToReal(result, &value, false));
  EXPECT_EQ(value, 7);
  effcv(result);

  // An operand entry that designates nothing reads as no value: the key is missing.
  cells[1].fFlag = kArgumentOperand;
  BuildEmptyCV(kCV_Undefined, 0, result);
  do_ObGet(&link);
  EXPECT_EQ(result.GetKind(), kCV_Undefined);

  // Without a data-source layer or a database: a zero stamp, an empty token list.
  link.fArgumentCount = 0;
  do_DataSourceGetStamp(&link);
  ASSERT_EQ(result.GetKind(), kCV_Long);
  EXPECT_EQ(result.GetLong(), 0);
  do_GetMethodTokens(&link);
  vkit::VString text("x");
  ASSERT_TRUE(CVToString(result, text));
  EXPECT_TRUE(text.IsEmpty());
  effcv(result);
}

}  // namespace
}  // namespace q7
