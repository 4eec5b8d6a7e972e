// The file kinds a file dialog offers, and how the language's file-type text (Mac OS file
// types, extensions or kind identifiers separated by ";") becomes them.
#pragma once

#include <vector>

#include "platform/bedrock/text/VString.h"

namespace q7 {

struct FileDialogKind {
  vkit::VString fID;
  vkit::VString fDescription;
  vkit::VString fExtension;  // without "."; empty when the kind has none
  bool fTransient = false;   // made for this dialog, not a registered kind
};

class VFileDialogFilter {
 public:
  bool HasKind(const vkit::VString& kindID) const;
  // A registered kind, with its description and preferred extension (once only).
  void AddFileKind(const vkit::VString& kindID);
  // A kind made for this dialog (once only).
  void AddTransientFileKind(const vkit::VString& kindID, const vkit::VString& description,
                            const vkit::VString& extension);
  const std::vector<FileDialogKind>& GetKinds() const { return fKinds; }

 private:
  std::vector<FileDialogKind> fKinds;
};

// Adds the kinds the language's file-type text names: "*", ".*" and "*.*" add nothing,
// "TEXT" stands for the extension "txt", an item is looked up as an extension (without a
// leading "."), then as a kind identifier, and otherwise becomes a transient kind with
// itself as identifier and extension. Four-character Mac OS types are looked up first,
// but the program registers no kind by OS type, so they go on as extensions.
void SetFileDialogFilterFromQ7LanguageKind(VFileDialogFilter& filter, const vkit::VString& text);

}  // namespace q7
