// The file-type texts of file dialogs as file kinds.
#include <gtest/gtest.h>

#include <string>

#include "commands/FileDialogFilter.h"
#include "platform/application/VFileKindManager.h"

namespace q7 {
namespace {

std::string Describe(const VFileDialogFilter& filter) {
  std::string out;
  for (const FileDialogKind& kind : filter.GetKinds())
    out += kind.fID.ToUTF8() + "(" + kind.fExtension.ToUTF8() + (kind.fTransient ? ",transient" : "") + ") ";
  return out;
}

TEST(FileDialogFilter, LanguageTextsGiveFileKinds) {
  vkit::VFileKindManager& manager = vkit::VFileKindManager::Get();
  manager.RegisterFileKind(vkit::VString("test.pdf"), vkit::VString("PDF"), {vkit::VString("pdf")});
  const std::pair<const char*, const char*> cases[] = {
      {"TEXT;.pdf;*", "public.plain-text(txt) test.pdf(pdf) "},
      {"xyz", "xyz(xyz,transient) "},
      {".xyz;*.*;.*", ".xyz(xyz,transient) "},
      {"TEXT;txt;.txt", "public.plain-text(txt) "},
      {"test.pdf", "test.pdf(pdf) "},
      {"", ""},
  };
  for (const auto& [text, kinds] : cases) {
    VFileDialogFilter filter;
    SetFileDialogFilterFromQ7LanguageKind(filter, vkit::VString(text));
    EXPECT_EQ(Describe(filter), kinds) << text;
  }
  manager.UnregisterFileKind(vkit::VString("test.pdf"));
}

}  // namespace
}  // namespace q7
