// The table of open documents: cooperative processes of a database share the root's,
// a preemptive process has its own (the language context chooses). A reference is the
// smallest number from 1 not in use, so numbers freed by closing are reused. The
// close-document command first tells the listeners (the SAX commands end what they write)
// and then closes the file. The table also keeps folder paths under numbers for the
// document dialogs.
#pragma once

#include <map>
#include <memory>

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/files/VFileDesc.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class VQ7FileManager : public vkit::VRefCountedObject {
 public:
  // The table of the call's process (created on first use), or null without a context.
  static VQ7FileManager* Get(runtimeq7Link* link);

  // Takes the open file; its document reference (the one it has when already there).
  vkit::sLONG AddFile(std::unique_ptr<vkit::VFileDesc> file);
  // The open file of the reference, or null.
  vkit::VFileDesc* GetFileByID(vkit::sLONG reference) const;
  // Closes and forgets the file; false for a reference of no open document.
  bool RemoveFileByID(vkit::sLONG reference);

  // Creates or replaces the folder path kept under the number.
  void UpdatePath(vkit::sLONG number, const vkit::VFilePath& path);
  // The folder kept under the number, retained for the caller; null when none is kept or
  // the path kept is not a folder's.
  vkit::VFolder* RetainFolderByID(vkit::sLONG number) const;

 private:
  std::map<vkit::sLONG, std::unique_ptr<vkit::VFileDesc>> fFiles;
  std::map<vkit::sLONG, vkit::VFilePath> fFolders;
};

// Installs the factory of the per-process tables (calling it again changes nothing).
void InstallDocumentTable();

// Told of each document the close-document command closes, before its file goes.
using DocumentCloseListener = void (*)(runtimeq7Link* link, vkit::sLONG reference);
void SetDocumentCloseListener(DocumentCloseListener listener);

// A document reference argument: a time value (its seconds) or a number.
vkit::sLONG GetDocumentRefParam(runtimeq7Link* link, vkit::sLONG n);

// Close document: argument 1 is the document reference.
void do_closedocument(runtimeq7Link* link);

}  // namespace q7
