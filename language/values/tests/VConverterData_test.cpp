#include "language/values/text/VConverterData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "LegacyTestSupport.h"
#include "platform/bedrock/kernel/VRefPtr.h"

using namespace vkit;
using namespace q7;
namespace fs = std::filesystem;

namespace {

std::vector<char> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const std::vector<char>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A scratch resources folder with its "Language Support", removed afterwards; the
// generated tables are put back as the resources folder at the end.
struct ScratchResources {
  fs::path root = fs::temp_directory_path() / ("q7-ucvt-" + std::to_string(getpid()));
  fs::path support = root / "Language Support";
  ScratchResources() {
    fs::create_directories(support);
    VConverterData::SetResourcesFolder(root.string());
  }
  ~ScratchResources() {
    fs::remove_all(root);
    q7test::UseGeneratedTables();
  }
};

fs::path Generated(const char* name) { return fs::path(Q7_LANGUAGE_SUPPORT_DIR) / name; }

}  // namespace

TEST(VConverterData, LoadsTheFileOfTheScriptPreferringMacNames) {
  ScratchResources scratch;
  auto roman = ReadAll(Generated("mac_roman.ucvt"));
  WriteAll(scratch.support / "a_other.ucvt", roman);
  WriteAll(scratch.support / "notes.txt", {'h', 'i'});
  WriteAll(scratch.support / "mac_roman.ucvt", roman);
  VRefPtr<VConverterData> data = AdoptRef(VConverterData::Load(0));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->GetBytesPerChar(), 1);
  EXPECT_EQ(data->GetScript(), 0);
  EXPECT_FALSE(AdoptRef(VConverterData::Load(1)));  // no Japanese file here
}

TEST(VConverterData, RefusesMalformedFiles) {
  ScratchResources scratch;
  auto japanese = ReadAll(Generated("mac_japanese.ucvt"));
  struct Case {
    const char* what;
    std::vector<char> bytes;
  } cases[] = {
      {"header only", std::vector<char>(japanese.begin(), japanese.begin() + 44)},
      {"cut in the tables", std::vector<char>(japanese.begin(), japanese.begin() + japanese.size() / 2)},
      {"offset past the end",
       [&] {
         auto b = japanese;
         b[16] = 0x7F;  // Unicode-to-Mac offset far beyond the file
         return b;
       }()},
  };
  for (const Case& k : cases) {
    fs::path p = scratch.support / "mac_japanese.ucvt";
    WriteAll(p, k.bytes);
    EXPECT_FALSE(AdoptRef(VConverterData::LoadFile(p.string(), 1))) << k.what;
    EXPECT_FALSE(AdoptRef(VConverterData::Load(1))) << k.what;
  }
  WriteAll(scratch.support / "mac_japanese.ucvt", japanese);
  VRefPtr<VConverterData> data = AdoptRef(VConverterData::Load(1));
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->IsDoubleByte());
}

// A script without tables is searched for once per resources folder: the default converter
// is asked for at every conversion, and a search costs file system calls. Setting the folder
// again (as installing tables does) makes the search run again.
TEST(VConverterData, MissingScriptIsRememberedUntilTheFolderIsSetAgain) {
  constexpr sLONG kScript = 77;  // a script no other test loads
  ScratchResources scratch;
  EXPECT_EQ(GetUniToMacConverter(kScript), nullptr);
  auto bytes = ReadAll(Generated("mac_roman.ucvt"));
  ASSERT_GE(bytes.size(), size_t(VConverterData::kHeaderSize));
  bytes[8] = bytes[9] = bytes[10] = 0;
  bytes[11] = char(kScript);  // the header's script number, big-endian
  WriteAll(scratch.support / "mac_test.ucvt", bytes);
  EXPECT_EQ(GetUniToMacConverter(kScript), nullptr);  // the miss is remembered
  VConverterData::SetResourcesFolder(scratch.root.string());
  VUniToMacConverter* converter = GetUniToMacConverter(kScript);
  ASSERT_NE(converter, nullptr);
  EXPECT_EQ(converter->GetScript(), kScript);
}
