#include "app/VQ7CommandLine.h"

namespace q7 {

using namespace vkit;

namespace {
std::vector<VString> sLaunchDocuments;
}  // namespace

const std::vector<VString>& GetLaunchDocuments() { return sLaunchDocuments; }

sLONG ParseQ7CommandLine(VCommandLineParser& parser, const VString& versionText, VRefPtr<VJSONObject>& ioValues) {
  VFilePath structure, data;
  VString customDialog, customDialogParam;
  std::vector<VFilePath> positional;
  bool version = false;

  parser.AddParagraph(VString("Q7\n\n\n"));
  parser.AddOption(VString("structure"), UniChar('s'), VString("Structure file"), &structure, true);
  parser.AddOption(VString("data"), UniChar('d'), VString("Data file"), &data, true);
  parser.AddOption(VString("custom-dialog"), UniChar(' '), VString("dialog to show on startup"), &customDialog, true);
  parser.MarkOption(VString("custom-dialog"));
  parser.AddOption(VString("custom-dialog-param"), UniChar(' '), VString("param to pass to custom dialog"),
                   &customDialogParam, true);
  parser.MarkOption(VString("custom-dialog-param"));
  std::vector<VString> positionalTexts;
  parser.SetPositionalCatchAll([&](const VString& text) {
    VFilePath path;
    if (!VCommandLineParser::MakeFilePath(text, path)) return false;
    positional.push_back(path);
    positionalTexts.push_back(text);
    return true;
  });
  parser.AddParagraph(VString("\nHelp:\n"));
  parser.AddOption(VString("version"), UniChar(' '), VString("Print the version and exits"), &version);

  sLONG result = parser.Parse();
  if (result == 0 && version) {
    parser.Print(versionText + VString("\n"));
    return 2;
  }
  if (result != 0) return result;

  if (!ioValues) ioValues.Adopt(new VJSONObject());
  auto setIfNotEmpty = [&](const char* name, const VString& value) {
    if (!value.IsEmpty()) ioValues->SetProperty(VString(name), VJSONValue(value));
  };
  setIfNotEmpty("custom-dialog", customDialog);
  setIfNotEmpty("custom-dialog-param", customDialogParam);
  setIfNotEmpty("structure", structure.GetPath());
  setIfNotEmpty("data", data.GetPath());
  // Positional paths: the first is the structure, and when there are exactly two the
  // second is the data file; both replace the options.
  sLaunchDocuments.clear();
  sLaunchDocuments = positionalTexts;
  if (!positional.empty()) setIfNotEmpty("structure", positional[0].GetPath());
  if (positional.size() == 2) setIfNotEmpty("data", positional[1].GetPath());
  return 0;
}

}  // namespace q7
