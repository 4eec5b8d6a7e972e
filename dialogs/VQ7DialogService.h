// The alerts and confirmations the legacy runtime shows, through a service the dialogs
// layer installs. Without one nothing is shown and nothing is confirmed: an alert is
// dropped and a confirmation answers "not validated", the safe answer for a question
// that guards an action.
#pragma once

#include "app/processes/IQ7WindowServices.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class IQ7DialogService {
 public:
  virtual ~IQ7DialogService() = default;
  // Shows the standard alert with the text over the window (null: no parent).
  virtual void Alert(const vkit::VString& text, WindowRef parent) = 0;
  // Runs the built-in dialog of that form modally over the window, with the text in its
  // text object "mess0" when it is not empty; whether the user validated it.
  virtual bool RunConfirmation(const vkit::VString& formName, const vkit::VString& message, WindowRef parent) = 0;
  // The standard alert with a message, an explanation and the buttons Yes and No; whether
  // the user answered Yes. A service that cannot ask answers No.
  virtual bool AskYesNo(const vkit::VString& message, const vkit::VString& explanation, WindowRef parent) {
    (void)message;
    (void)explanation;
    (void)parent;
    return false;
  }

  // The installed service (not owned; it must outlive its installation), or null.
  static IQ7DialogService* Get();
  static void Install(IQ7DialogService* service);
};

// Through the installed service; without one, nothing (Alert) and false (Confirm, AskYesNo).
void Q7Alert(const vkit::VString& text, WindowRef parent);
bool Q7Confirm(const vkit::VString& formName, const vkit::VString& message, WindowRef parent);
bool Q7AskYesNo(const vkit::VString& message, const vkit::VString& explanation, WindowRef parent);

}  // namespace q7
