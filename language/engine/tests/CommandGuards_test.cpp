#include <gtest/gtest.h>

#include <set>

#include "ArgumentsTestSupport.h"
#include "app/processes/IQ7Pasteboard.h"
#include "app/processes/VQ7TaskConcrete.h"
#include "app/processes/VQ7TaskManager.h"
#include "dialogs/IQ7Dialogs.h"
#include "language/engine/arguments/CommandGuards.h"
#include "language/engine/arguments/WindowArguments.h"
#include "language/engine/context/VQ7WindowStack.h"
#include "platform/bedrock/tasks/VTask.h"

namespace q7::test {
namespace {

using CommandGuards = DatabaseArgumentTest;

TEST_F(CommandGuards, ComponentsWithoutHostAccessAreRefusedTheirCommands) {
  Call call(&fFrame, 412);
  EXPECT_TRUE(CheckForbiddenCommandFromComponent(call.Get()));  // the host database
  fDatabase->fComponent = true;
  EXPECT_FALSE(CheckForbiddenCommandFromComponent(call.Get()));
  ASSERT_NE(LastError(), nullptr);
  vkit::VString name;
  EXPECT_TRUE(LastError()->GetParameter("command_name", name));
  EXPECT_FALSE(name.IsEmpty());
  EXPECT_EQ(TakeError(), kErrQ7_ForbiddenFromComponent);
  fDatabase->fUnrestricted = true;
  EXPECT_TRUE(CheckForbiddenCommandFromComponent(call.Get()));
  EXPECT_EQ(TakeError(), 0);
}

TEST_F(CommandGuards, RemoteClientsAreRefusedTheirCommands) {
  Call call(&fFrame, 1000);
  EXPECT_TRUE(CheckForbiddenCommandFromRemote(call.Get()));
  fDatabase->fRemote = true;
  EXPECT_FALSE(CheckForbiddenCommandFromRemote(call.Get()));
  vkit::VString name;
  ASSERT_NE(LastError(), nullptr);
  EXPECT_TRUE(LastError()->GetParameter("command_name", name));
  EXPECT_EQ(TakeError(), kErrQ7_ForbiddenFromRemote);
}

// A drag that refuses windows while it passes over a target.
class Drag : public IQ7DragContext {
 public:
  IQ7Pasteboard* fScrap = nullptr;
  IQ7Pasteboard* GetScrap() override { return fScrap; }
  bool GetCanOpenWindowOnDragOver() const override { return false; }
};

TEST_F(CommandGuards, ModalDialogsWaitForDrawingAndEngineFormulas) {
  Call call(&fFrame);
  fContext.AddEngineFormulaExecution(1);
  EXPECT_TRUE(IsModalDialogOK(call.Get()));  // no process: nothing to guard
  // Make this thread a process.
  vkit::VTask* task = vkit::VTask::GetCurrent();
  auto process = vkit::AdoptRef(new VQ7TaskConcrete(5, task, nullptr, kTaskType_FirstProcess, nullptr, nullptr,
                                                     nullptr, nullptr));
  void* previous = task->GetData(VQ7TaskManager::GetTaskDataKey());
  task->SetData(VQ7TaskManager::GetTaskDataKey(), process.Get());
  EXPECT_FALSE(IsModalDialogOK(call.Get()));  // the engine applies a formula
  EXPECT_EQ(TakeError(), kErrQ7_NoModalDialogNow);
  fContext.AddEngineFormulaExecution(-1);
  EXPECT_TRUE(IsModalDialogOK(call.Get()));
  process->SetDrawingRecords(true);
  EXPECT_FALSE(IsModalDialogOK(call.Get()));
  EXPECT_EQ(TakeError(), kErrQ7_NoModalDialogNow);
  process->SetDrawingRecords(false);
  // A drag over that refuses windows: silently no.
  Drag drag;
  IQ7DragContext::SetCurrent(&drag);
  fFrame.fOrigin = kOriginDragOver;
  EXPECT_FALSE(IsModalDialogOK(call.Get()));
  EXPECT_EQ(TakeError(), 0);
  fFrame.fOrigin = 0;
  EXPECT_TRUE(IsModalDialogOK(call.Get()));
  IQ7DragContext::SetCurrent(nullptr);
  task->SetData(VQ7TaskManager::GetTaskDataKey(), previous);
}

// Windows 3 and 8 exist; 40 is a plug-in's external window shown in area 8.
class Windows : public IQ7WindowServices {
 public:
  std::set<vkit::sLONG> fWindows{3, 8};
  std::map<WindowRef, vkit::OsType> fKinds;
  vkit::sLONG GetWindowProcess(vkit::sLONG) override { return -1; }
  bool WindowExists(vkit::sLONG w) override { return fWindows.count(w) != 0; }
  vkit::sLONG GetFirstDirtyWindowEligibleForUpdate(vkit::sLONG, bool&) override { return 0; }
  bool ExecuteUpdate(vkit::sLONG) override { return false; }
  void DeleteProcessWindowStates(vkit::sLONG) override {}
  vkit::sLONG CountWindows(vkit::sLONG) override { return vkit::sLONG(fWindows.size()); }
  vkit::sLONG CountExternalWindows(vkit::sLONG) override { return 1; }
  vkit::sLONG GetActiveWindow() override { return 0; }
  vkit::sLONG GetMouseCaptureWindow() override { return 0; }
  vkit::sLONG GetSystemFocusWindow() override { return 0; }
  vkit::sLONG GetKeyboardFocusWindow() override { return 0; }
  vkit::sLONG GetWindowUnderPoint(Q7Point) override { return 0; }
  vkit::sLONG GetMouseUpWindow() override { return 0; }
  vkit::sLONG GetFrontWindow() override { return 8; }
  WindowRef GetFrontDocumentWindow() override { return 8; }
  bool IsMenuHandler(WindowRef) override { return false; }
  void ReleaseMouseCapture() override {}
  void ClearMouseUpWindow() override {}
  bool CreateBaseWindow(vkit::sLONG, const Q7Rect&) override { return false; }
  vkit::sWORD HideProcessWindows(vkit::sLONG) override { return 0; }
  void ShowProcessWindows(vkit::sLONG) override {}
  void BringProcessWindowsToFront(vkit::sLONG) override {}
  void DisposeProcessWindows(vkit::sLONG) override {}
  Q7Rect GetMainScreenBounds() override { return {}; }
  vkit::sWORD GetToolbarHeight() override { return 0; }
  WindowRef FindExternalWindowArea(vkit::sLONG reference) override { return reference == 40 ? 8 : 0; }
  void SetWindowKind(WindowRef window, vkit::OsType kind) override { fKinds[window] = kind; }
};

class WindowArguments : public DatabaseArgumentTest {
 protected:
  WindowArguments() {
    IQ7WindowServices::Set(&fWindows);
    SetSlotFactory(ESlot::WindowStack, [] () -> vkit::VRefCountedObject* { return new VQ7WindowStack; });
  }
  ~WindowArguments() override {
    SetSlotFactory(ESlot::WindowStack, nullptr);
    IQ7WindowServices::Set(nullptr);
  }
  Windows fWindows;
};

TEST_F(WindowArguments, ReferencesNameWindowsAndTheStackGivesTheDefault) {
  Call call(&fFrame);
  call.Value(Long(3)).Value(Long(0)).Value(Long(9)).Value(Long(40));
  WindowRef window = -1;
  sLONG reference = -1;
  GetWindowParam(call.Get(), 1, window, &reference);
  EXPECT_EQ(window, 3);
  EXPECT_EQ(reference, 3);
  GetWindowParam(call.Get(), 2, window, &reference);
  EXPECT_EQ(window, 0);
  EXPECT_EQ(reference, 0);
  GetWindowParam(call.Get(), 3, window, &reference);
  EXPECT_EQ(window, 0);
  EXPECT_EQ(reference, 9);
  GetWindowParam(call.Get(), 4, window, &reference);
  EXPECT_EQ(window, 8);  // the area that shows the external window
  // No argument: the top of the process's window stack.
  GetWindowParam(call.Get(), 5, window, &reference);
  EXPECT_EQ(window, 0);
  auto* stack = dynamic_cast<VQ7WindowStack*>(fContext.GetWindowStack());
  ASSERT_NE(stack, nullptr);
  stack->Push(8);
  stack->Push(3);
  GetWindowParam(call.Get(), 5, window, &reference);
  EXPECT_EQ(window, 3);
  EXPECT_EQ(reference, 0);
  returnWindowRef(call.Get(), window);
  EXPECT_EQ(call.Result().GetLong(), 3);
  // A method that runs for no form has no parent window for its sheets.
  EXPECT_EQ(GetParentWindowForSheetWindow(&fContext), 0);
  EXPECT_EQ(GetParentWindowForSheetWindow(nullptr), 0);
}

class Scrap : public IQ7Pasteboard {
 public:
  void PutText(const vkit::VString&, vkit::sLONG) override {}
  void PutPicture(const vkit::VPicture&) override {}
};

class Dialog : public IQ7Dialog {
 public:
  WindowRef fWindow = 0;
  int fFronts = 0;
  void Show(vkit::sLONG, vkit::uLONG flags) override { fWindow = flags == 72 ? 77 : 1; }
  void BringToFront() override { ++fFronts; }
  WindowRef GetWindow() const override { return fWindow; }
};

class Dialogs : public IQ7DialogManager {
 public:
  vkit::VRefPtr<Dialog> fOpen;
  int fCreated = 0;
  IQ7Dialog* RetainDialogByKind(vkit::OsType kind) override {
    if (!fOpen || kind != vkit::FourCC("CLIP")) return nullptr;
    fOpen->Retain();
    return fOpen.Get();
  }
  IQ7Dialog* CreateDialog(const vkit::VString& form) override {
    if (form != vkit::VString("CLIPBOARD")) return nullptr;
    ++fCreated;
    fOpen = vkit::AdoptRef(new Dialog);
    fOpen->Retain();
    return fOpen.Get();
  }
};

TEST_F(WindowArguments, ClipboardIsTheDragsWhileOneRuns) {
  EXPECT_EQ(GetScrap(), nullptr);
  Scrap system, dragged;
  IQ7Pasteboard::SetPublic(&system);
  EXPECT_EQ(GetScrap(), &system);
  Drag drag;
  drag.fScrap = &dragged;
  IQ7DragContext::SetCurrent(&drag);
  EXPECT_EQ(GetScrap(), &dragged);
  IQ7DragContext::SetCurrent(nullptr);
  IQ7Pasteboard::SetPublic(nullptr);

  Dialogs dialogs;
  IQ7DialogManager::Install(&dialogs);
  ShowClipboardDialog();
  ShowClipboardDialog();
  EXPECT_EQ(dialogs.fCreated, 1);
  EXPECT_EQ(dialogs.fOpen->fFronts, 1);
  EXPECT_EQ(fWindows.fKinds[77], vkit::FourCC("CLIP"));
  IQ7DialogManager::Install(nullptr);
}

}  // namespace
}  // namespace q7::test
