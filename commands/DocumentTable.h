// The process's table of open documents, as far as the XML commands need it for now: the
// open file of a document reference, its removal, and the close-document command, which
// first tells the listeners (the SAX commands end what they write) and then closes the file.
// The document commands that open and create documents will fill it.
#pragma once

#include <map>
#include <memory>

#include "language/engine/context/RuntimeLink.h"
#include "platform/bedrock/files/VFileDesc.h"
#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class VQ7FileManager : public vkit::VRefCountedObject {
 public:
  // The table of the call's process (created on first use), or null without a context.
  static VQ7FileManager* Get(runtimeq7Link* link);

  // Takes the open file; its document reference.
  vkit::sLONG AddFile(std::unique_ptr<vkit::VFileDesc> file);
  // The open file of the reference, or null.
  vkit::VFileDesc* GetFileByID(vkit::sLONG reference) const;
  // Closes and forgets the file; false for a reference of no open document.
  bool RemoveFileByID(vkit::sLONG reference);

 private:
  std::map<vkit::sLONG, std::unique_ptr<vkit::VFileDesc>> fFiles;
  vkit::sLONG fNext = 1;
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
