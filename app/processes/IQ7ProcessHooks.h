// Calls the process layer makes into other subsystems around the life of a process: the
// plug-in host, printing, the debugger's log, dialogs, the menu bar controller and the
// application's command handling. Each subsystem that exists installs its part; a call
// whose subsystem is absent has nobody to tell and does nothing.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7Event;
class VQ7TaskConcrete;

class IQ7ProcessHooks {
 public:
  virtual ~IQ7ProcessHooks() = default;

  // Plug-ins are told that a process starts (-3) or ends (-4).
  virtual void CallPlugins(vkit::sLONG selector, vkit::sLONG process) {}
  virtual void KillPrinting(vkit::sLONG process) {}
  virtual void LogTaskDidStart(VQ7TaskConcrete* process) {}
  virtual void LogTaskWillDie(VQ7TaskConcrete* process) {}
  // Waits until the process's modeless dialogs are closed, then closes its dialogs.
  virtual void WaitForModelessDialogs(VQ7TaskConcrete* process) {}
  virtual void CloseProcessDialogs(VQ7TaskConcrete* process) {}
  // The application's menu bar follows the front process.
  virtual void OnFrontProcessChanged(vkit::sLONG process) {}
  // The application processes a command that reached a process (utility process).
  virtual void ProcessQ7Command(vkit::OsType command, vkit::sWORD param16, vkit::sLONG param32) {}
  // Closes the process's own server connection.
  virtual void CloseClientConnection(VQ7TaskConcrete* process) {}
  // The application's idle work when a process found no event.
  virtual void Idle() {}
  // Runs the event loop of the calling process's form windows once (wait for its next event
  // at most the forms' idling period, dispatch it); false when no form layer is installed.
  virtual bool RunFormEventLoopOnce() { return false; }

  // The localized item of a legacy string list (empty when no localization is installed).
  virtual vkit::VString LocalizeQ7String(vkit::sLONG list, vkit::sLONG item) { return vkit::VString(); }
  // A palette dialog takes the event; the form layer handles an event of the current process.
  virtual bool EventDialQ7Palette(VQ7Event* event) { return false; }
  virtual bool HandleFormEvent(VQ7Event* event) { return false; }
  // The current process's windows idle.
  virtual void IdleWindows() {}
  // The action manager fills a collection of action states for the form of a window.
  virtual void GetActionsStatus(vkit::sLONG window, void* collection) {}

  // The installed hooks; a neutral set until subsystems install theirs.
  static IQ7ProcessHooks* Get();
  static void Set(IQ7ProcessHooks* hooks);
};

}  // namespace q7
