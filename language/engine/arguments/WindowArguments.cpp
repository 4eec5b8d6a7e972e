#include "language/engine/arguments/WindowArguments.h"

#include "app/processes/IQ7ProcessHooks.h"
#include "dialogs/IQ7Dialogs.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/CallDatabase.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VQ7WindowStack.h"

namespace q7 {

namespace {

constexpr vkit::OsType kClipboardKind = vkit::FourCC("CLIP");
constexpr sLONG kDocumentWindowLevel = 1;
constexpr sLONG kClipboardWindowKind = 0;
constexpr vkit::uLONG kClipboardWindowFlags = 72;

// The window of the form the frame runs for: frames do not carry a form window yet, so
// there is none.
WindowRef _FormWindowOfFrame(const calcblock*) { return 0; }

}  // namespace

sLONG WindowToLanguageWindowID(WindowRef window) { return sLONG(window); }

WindowRef LanguageWindowIDToWindow(sLONG reference) {
  IQ7WindowServices* windows = IQ7WindowServices::Get();
  return reference != 0 && windows && windows->WindowExists(reference) ? WindowRef(reference) : 0;
}

void returnWindowRef(runtimeq7Link* link, WindowRef window) { returnLong(link, WindowToLanguageWindowID(window)); }

WindowRef GetFrontMostQ7Window(runtimeq7Link* link) {
  if (IsDialogsDatabaseCall(link)) return _FormWindowOfFrame(link->fFrame);
  VDBLanguageContext* context = GetLinkContext(link);
  if (!context) return 0;
  auto* stack = dynamic_cast<VQ7WindowStack*>(context->GetWindowStack());
  return stack ? stack->GetTop() : 0;
}

void GetWindowParam(runtimeq7Link* link, sLONG n, WindowRef& outWindow, sLONG* outReference) {
  outWindow = 0;
  if (outReference) *outReference = 0;
  if (HasArgument(link, n)) {
    sLONG reference = 0;
    if (GetLongOptParam(link, n, reference)) {
      outWindow = LanguageWindowIDToWindow(reference);
      if (outWindow == 0 && reference != 0) {
        if (IQ7WindowServices* windows = IQ7WindowServices::Get()) outWindow = windows->FindExternalWindowArea(reference);
      }
      if (outReference) *outReference = reference;
    }
    return;
  }
  // Leaving trace mode belongs to the debugger, which this program does not have yet.
  outWindow = GetFrontMostQ7Window(link);
}

WindowRef GetParentWindowForSheetWindow(VDBLanguageContext* context) {
  if (!context) return 0;
  VDBLanguageContext* owner = context->GetParentOwner();
  const calcblock* frame = owner ? owner->GetCurrentCalcBlock() : nullptr;
  if (!frame) return 0;
  const WindowRef window = _FormWindowOfFrame(frame);
  IQ7WindowServices* windows = IQ7WindowServices::Get();
  if (window == 0 || !windows || windows->GetWindowLevel(window) != kDocumentWindowLevel) return 0;
  return window;
}

WindowRef GetParentWindowForSystemDialog(VDBLanguageContext* context) { return GetParentWindowForSheetWindow(context); }

IQ7Pasteboard* GetScrap() {
  if (IQ7DragContext* drag = IQ7DragContext::GetCurrent()) return drag->GetScrap();
  return IQ7Pasteboard::GetPublic();
}

void openscrap() {
  if (IQ7ProcessHooks* hooks = IQ7ProcessHooks::Get()) hooks->ProcessQ7Command(kClipboardKind, 0, -1);
}

void ShowClipboardDialog() {
  IQ7DialogManager* manager = IQ7DialogManager::Get();
  if (!manager) return;
  if (vkit::VRefPtr<IQ7Dialog> open = vkit::AdoptRef(manager->RetainDialogByKind(kClipboardKind))) {
    open->BringToFront();
    return;
  }
  vkit::VRefPtr<IQ7Dialog> dialog = vkit::AdoptRef(manager->CreateDialog("CLIPBOARD"));
  if (!dialog) return;
  dialog->Show(kClipboardWindowKind, kClipboardWindowFlags);
  if (IQ7WindowServices* windows = IQ7WindowServices::Get()) windows->SetWindowKind(dialog->GetWindow(), kClipboardKind);
}

}  // namespace q7
