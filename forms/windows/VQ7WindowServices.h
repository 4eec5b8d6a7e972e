// What the legacy runtime asks of the form window layer, through a service that layer
// installs. Without one there is no window: no front window, none handles menus.
#pragma once

namespace q7 {

// A window of the form window layer, opaque to its callers; null is no window.
struct Q7WindowRecord;
using WindowRef = Q7WindowRecord*;

class IQ7WindowServices {
 public:
  virtual ~IQ7WindowServices() = default;
  // The window manager's main (front document) window, or null.
  virtual WindowRef GetFrontDocumentQ7Window() = 0;
  // Whether the window manager counts the window as one that handles menus.
  virtual bool IsMenuHandler(WindowRef window) = 0;

  // The installed service (not owned; it must outlive its installation), or null.
  static IQ7WindowServices* Get();
  static void Install(IQ7WindowServices* services);
};

}  // namespace q7
