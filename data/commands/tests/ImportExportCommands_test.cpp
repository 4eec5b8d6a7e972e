// The record import and export commands reach the import/export engine, which answers
// that it is not available: OK 0, Document set, the settings argument left as it was.
#include "data/commands/tests/DataCommandsFixture.h"
#include "language/values/conversions/CellConversions.h"

namespace q7::test {
namespace {

class ImportExportCommands : public DataCommandsFixture {};

TEST_F(ImportExportCommands, AnswerNotAvailable) {
  for (const char* call : {"#665(\"in.txt\")", "#666(\"out.txt\";settings)", "#666(\"out.txt\";settings;*)",
                           "#880(\"source\";*)", "#84(`2.0`;\"out.dif\")", "#168(`2.0`;\"in.txt\")"}) {
    EXPECT_NE(Run({"settings:=\"<?xml version='1.0'?><settings-import-export/>\"", "OK:=1", call}), 0) << call;
    EXPECT_EQ(Number("OK"), 0) << call;
    vkit::VString settings;
    CVToString(*Variable("settings"), settings);
    EXPECT_EQ(settings.ToUTF8(), "<?xml version='1.0'?><settings-import-export/>") << call;
  }
}

}  // namespace
}  // namespace q7::test
