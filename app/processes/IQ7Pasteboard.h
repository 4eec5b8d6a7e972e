// What the language asks of the pasteboard: putting a text or a picture on it. The window
// layer implements it over the system's pasteboard and hands it to the callers that copy.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace vkit {
class VPicture;
}

namespace q7 {

class IQ7Pasteboard {
 public:
  virtual ~IQ7Pasteboard() = default;
  // crMode: how line endings are written (3: the system's own).
  virtual void PutText(const vkit::VString& text, vkit::sLONG crMode) = 0;
  virtual void PutPicture(const vkit::VPicture& picture) = 0;

  // The system clipboard the window layer installs (not owned), or null.
  static IQ7Pasteboard* GetPublic();
  static void SetPublic(IQ7Pasteboard* pasteboard);
};

// The drag in progress in the application, through which the clipboard commands reach the
// dragged data. The window layer installs it while a drag runs (not owned).
class IQ7DragContext {
 public:
  virtual ~IQ7DragContext() = default;
  // The pasteboard of the dragged data.
  virtual IQ7Pasteboard* GetScrap() = 0;
  // Whether windows may open while the drag passes over a target.
  virtual bool GetCanOpenWindowOnDragOver() const = 0;

  static IQ7DragContext* GetCurrent();
  static void SetCurrent(IQ7DragContext* drag);
};

}  // namespace q7
