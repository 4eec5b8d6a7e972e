// What the process layer asks of the form windows and their registry. Windows are named by
// their window number (0: no window). The form windows subsystem implements it and installs
// it at start-up; until then no window exists: queries answer "none" and operations that
// must create a window fail.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

// A window of the registry, by its number; 0 is no window.
using WindowRef = vkit::sLONG;

struct Q7Point {
  vkit::sWORD v = 0;
  vkit::sWORD h = 0;
};

struct Q7Rect {
  vkit::sWORD left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Q7Rect&) const = default;
};

class IQ7WindowServices {
 public:
  virtual ~IQ7WindowServices() = default;

  // The registry: the process owning a window (-1 none) and whether a number names a window.
  virtual vkit::sLONG GetWindowProcess(vkit::sLONG window) = 0;
  virtual bool WindowExists(vkit::sLONG window) = 0;
  // The first dirty window of the process whose update events are enabled, 0 when none;
  // outBeingUpdated tells whether it is being drawn now (its updating depth is not 0).
  virtual vkit::sLONG GetFirstDirtyWindowEligibleForUpdate(vkit::sLONG process, bool& outBeingUpdated) = 0;
  // Draws the window's dirty region for an update event; true when handled.
  virtual bool ExecuteUpdate(vkit::sLONG window) = 0;
  // Deletes the window states of a process that ended.
  virtual void DeleteProcessWindowStates(vkit::sLONG process) = 0;
  // Counts the windows (all of them with process -1).
  virtual vkit::sLONG CountWindows(vkit::sLONG process) = 0;
  // Windows of the process whose form is a plug-in's external window.
  virtual vkit::sLONG CountExternalWindows(vkit::sLONG process) = 0;

  // Targets of events.
  virtual vkit::sLONG GetActiveWindow() = 0;
  virtual vkit::sLONG GetMouseCaptureWindow() = 0;
  virtual vkit::sLONG GetSystemFocusWindow() = 0;
  virtual vkit::sLONG GetKeyboardFocusWindow() = 0;
  virtual vkit::sLONG GetWindowUnderPoint(Q7Point globalPoint) = 0;
  virtual vkit::sLONG GetMouseUpWindow() = 0;
  virtual vkit::sLONG GetFrontWindow() = 0;
  // The window manager's main (front document) window, 0 when none, and whether the
  // window manager counts a window as one that handles menus.
  virtual WindowRef GetFrontDocumentWindow() = 0;
  virtual bool IsMenuHandler(WindowRef window) = 0;
  virtual void ReleaseMouseCapture() = 0;
  virtual void ClearMouseUpWindow() = 0;

  // A process's windows.
  virtual bool CreateBaseWindow(vkit::sLONG process, const Q7Rect& bounds) = 0;
  virtual vkit::sWORD HideProcessWindows(vkit::sLONG process) = 0;
  virtual void ShowProcessWindows(vkit::sLONG process) = 0;
  virtual void BringProcessWindowsToFront(vkit::sLONG process) = 0;
  virtual void DisposeProcessWindows(vkit::sLONG process) = 0;
  // The usable area of the main screen and the height of the visible toolbar.
  virtual Q7Rect GetMainScreenBounds() = 0;
  virtual vkit::sWORD GetToolbarHeight() = 0;

  // Language window references: a window's reference is its number. The window of an
  // external (plug-in) area of that reference, 0 when none.
  virtual WindowRef FindExternalWindowArea(vkit::sLONG reference) { return 0; }
  // The window's level (1: a document window), 0 for no window.
  virtual vkit::sLONG GetWindowLevel(WindowRef window) { return 0; }
  // Marks a window with a kind code ('CLIP' for the clipboard viewer).
  virtual void SetWindowKind(WindowRef window, vkit::OsType kind) {}

  // The installed services, none until the window layer starts.
  static IQ7WindowServices* Get();
  static void Set(IQ7WindowServices* services);
};

}  // namespace q7
