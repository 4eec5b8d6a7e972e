#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "app/VQ7ApplicationHooks.h"
#include "app/processes/Q7ProcessConstants.h"
#include "app/processes/VQ7ProcessGlobals.h"
#include "database/CPseudoResManager.h"
#include "database/VQ7Database.h"
#include "database/VQ7LocalizationManager.h"
#include "dialogs/VQ7DialogService.h"
#include "formeditor/VLayoutObjectDrawingSpec.h"
#include "language/values/runtime/AccessChecks.h"
#include "language/values/runtime/ApplicationServices.h"
#include "language/values/runtime/KeyboardState.h"
#include "language/values/runtime/LegacyColors.h"
#include "language/values/runtime/PrefData.h"
#include "language/values/runtime/ProcessLanguageError.h"
#include "language/values/runtime/ProcessNumbers.h"
#include "platform/bedrock/tasks/VSyncEvent.h"

using namespace vkit;
using namespace q7;

namespace {

class MapContainer : public CPseudoResContainer {
 public:
  bool GetRes(OsType type, sWORD id, std::vector<uint8_t>& out) const override {
    auto it = fRes.find({type, id});
    if (it == fRes.end()) return false;
    out = it->second;
    return true;
  }
  VError AddRes(OsType type, sWORD id, const void* data, VSize size) override {
    auto* p = static_cast<const uint8_t*>(data);
    fRes[{type, id}] = std::vector<uint8_t>(p, p + size);
    return VE_OK;
  }
  std::map<std::pair<OsType, sWORD>, std::vector<uint8_t>> fRes;
};

struct InstalledContainer {
  MapContainer fContainer;
  InstalledContainer() { CPseudoResManager::SetCurrentContainer(&fContainer); }
  ~InstalledContainer() { CPseudoResManager::SetCurrentContainer(nullptr); }
};

class FakeDatabase : public VQ7Database {
 public:
  void GetName(VString& out, bool withoutExtension) const override {
    out = VString(withoutExtension ? "Invoices" : "Invoices.q7s");
  }
  bool LocalizeStrSharpCode(sWORD list, sWORD item, VString& out) const override {
    if (list != 121 || item != 3) return false;
    out = VString(" - Design");
    return true;
  }
  void ReloadParam() override { ++fReloads; }
  bool IsServerConnectionLost() const override { return fLost; }
  int fReloads = 0;
  bool fLost = false;
};

class Localization : public VQ7LocalizationManager {
 public:
  bool LocalizeStrSharpCode(sLONG list, sLONG item, VString& out) const override {
    if (list != 56 || item < 5 || item > 7) return false;
    out = VString(item == 5 ? "Sorry. " : item == 6 ? "Form refused." : "Menu refused.");
    return true;
  }
  bool LocalizeStringWithKey(const VString& key, VString& out) const override {
    if (!key.EqualToUSASCIICString("deleteAll")) return false;
    out = VString("Delete everything?");
    return true;
  }
};

class Dialogs : public IQ7DialogService {
 public:
  void Alert(const VString& text, WindowRef parent) override { fAlerts.push_back(text); }
  bool RunConfirmation(const VString& form, const VString& message, WindowRef parent) override {
    fForm = form;
    fMessage = message;
    return fAnswer;
  }
  std::vector<VString> fAlerts;
  VString fForm, fMessage;
  bool fAnswer = true;
};

class Hooks : public IQ7ApplicationHooks {
 public:
  bool IsDesignModeAllowed(sWORD) override { return true; }
  bool IsUserModeAllowed(sWORD) override { return false; }
  bool IsCurrentUserInGroup(sLONG group, const VSecurityToken*) override { return group == 7; }
  void FlushEngine() override { ++fFlushes; }
  int fFlushes = 0;
};

// A window layer whose front document window is fFront; it answers nothing else.
class Windows : public IQ7WindowServices {
 public:
  WindowRef GetFrontDocumentWindow() override { return fFront; }
  bool IsMenuHandler(WindowRef) override { return fMenus; }
  WindowRef fFront = 0;
  bool fMenus = true;

  sLONG GetWindowProcess(sLONG) override { return -1; }
  bool WindowExists(sLONG) override { return false; }
  sLONG GetFirstDirtyWindowEligibleForUpdate(sLONG, bool& beingUpdated) override {
    beingUpdated = false;
    return 0;
  }
  bool ExecuteUpdate(sLONG) override { return false; }
  void DeleteProcessWindowStates(sLONG) override {}
  sLONG CountWindows(sLONG) override { return 0; }
  sLONG CountExternalWindows(sLONG) override { return 0; }
  sLONG GetActiveWindow() override { return 0; }
  sLONG GetMouseCaptureWindow() override { return 0; }
  sLONG GetSystemFocusWindow() override { return 0; }
  sLONG GetKeyboardFocusWindow() override { return 0; }
  sLONG GetWindowUnderPoint(Q7Point) override { return 0; }
  sLONG GetMouseUpWindow() override { return 0; }
  sLONG GetFrontWindow() override { return 0; }
  void ReleaseMouseCapture() override {}
  void ClearMouseUpWindow() override {}
  bool CreateBaseWindow(sLONG, const Q7Rect&) override { return false; }
  sWORD HideProcessWindows(sLONG) override { return 0; }
  void ShowProcessWindows(sLONG) override {}
  void BringProcessWindowsToFront(sLONG) override {}
  void DisposeProcessWindows(sLONG) override {}
  Q7Rect GetMainScreenBounds() override { return {}; }
  sWORD GetToolbarHeight() override { return 0; }
};

int16_t gLastError = 0;

}  // namespace

TEST(LegacyRuntime, OldCol2NewIntoADrawingSpec) {
  struct Case {
    short fore, back;
    uint32_t foreRGB, backRGB;
    int16_t foreSpecial, backSpecial;
  } cases[] = {
      {0, 0, 0x000000, 0xFFFFFF, 0, 0},
      {2, 256 + 3, 0xDD0806, 0xEE0000, 0, 0},
      {1000, 1001, 0x123456, 0x123456, -1, -1},  // automatic: the value is left alone
  };
  for (const Case& c : cases) {
    VLayoutObjectDrawingSpec spec;
    spec.fForeColor.FromQ7LongColor(0x123456);
    spec.fBackColor.FromQ7LongColor(0x123456);
    OldCol2New(c.fore, c.back, spec);
    EXPECT_EQ(spec.fForeColor.GetRGB(), c.foreRGB) << c.fore;
    EXPECT_EQ(spec.fBackColor.GetRGB(), c.backRGB) << c.back;
    EXPECT_EQ(spec.fForeColor.GetSpecialColor(), c.foreSpecial);
    EXPECT_EQ(spec.fBackColor.GetSpecialColor(), c.backSpecial);
  }
  VQ7Color color;
  color.FromQ7LongColor(-2);
  EXPECT_EQ(color.GetSpecialColor(), -2);
  EXPECT_EQ(color.GetRGB(), 0u);
}

TEST(LegacyRuntime, PreferenceRecords) {
  constexpr OsType kType = FourCC("PREF");
  int32_t buffer = 0x11111111;
  EXPECT_EQ(GetPrefData(kType, 1, &buffer, 4), -1);  // no structure open
  EXPECT_EQ(SetPrefLong(kType, 1, 5), -1);
  EXPECT_EQ(GetPrefLong(kType, 1, 77), 77);

  InstalledContainer installed;
  EXPECT_EQ(GetPrefLong(kType, 1, 77), 77);  // missing record: the default
  EXPECT_EQ(GetPrefData(kType, 1, &buffer, 4), -2);
  const uint8_t two[2] = {1, 2};
  EXPECT_EQ(SetPrefData(kType, 2, two, 2), 0);
  EXPECT_EQ(GetPrefData(kType, 2, &buffer, 4), -3);  // shorter than asked: untouched
  EXPECT_EQ(buffer, 0x11111111);
  EXPECT_EQ(GetPrefData(kType, 2, &buffer, -1), -3);
  EXPECT_EQ(SetPrefLong(kType, 1, -42), 0);
  EXPECT_EQ(GetPrefLong(kType, 1, 77), -42);

  const uint8_t pstring[] = {3, 'a', 'b', 'c'};
  EXPECT_EQ(SetPrefData(kType, 3, pstring, 4), 0);
  unsigned char text[256] = {9, 'x'};
  EXPECT_EQ(GetPrefPString(kType, 3, text), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "abc");
  const uint8_t lying[] = {200, 'a'};  // a length beyond the record
  EXPECT_EQ(SetPrefData(kType, 4, lying, 2), 0);
  EXPECT_EQ(GetPrefPString(kType, 4, text), -3);
  EXPECT_EQ(text[0], 0);

  FakeDatabase database;
  database.fLost = true;
  SetApplicationDatabase(&database);
  EXPECT_EQ(SetPrefLong(kType, 1, 1), -1);  // the server connection is lost
  SetApplicationDatabase(nullptr);
  EXPECT_EQ(SetPrefData(nullptr, kType, 1, two, 2), -1);
  EXPECT_EQ(GetPrefData(nullptr, kType, 1, &buffer, 2), -1);
}

TEST(LegacyRuntime, AccessChecksAreClosedWithoutTheApplication) {
  EXPECT_FALSE(okstruct());
  EXPECT_FALSE(OKUserMode());
  EXPECT_TRUE(ok2pass(0, nullptr));
  EXPECT_FALSE(ok2pass(7, nullptr));
  EXPECT_FALSE(sure(VString("deleteAll"), 0));  // no dialog: not validated
  sorryform();  // nothing to show, no language context: no effect

  Hooks hooks;
  IQ7ApplicationHooks::Install(&hooks);
  EXPECT_TRUE(okstruct());
  EXPECT_FALSE(OKUserMode());
  EXPECT_TRUE(ok2pass(7, nullptr));
  EXPECT_FALSE(ok2pass(8, nullptr));
  IQ7ApplicationHooks::Install(nullptr);
}

TEST(LegacyRuntime, ApologiesAndConfirmation) {
  auto* localization = new Localization;
  VQ7LocalizationManager::SetApplicationManager(localization);
  localization->Release();
  Dialogs dialogs;
  IQ7DialogService::Install(&dialogs);
  InstallProcessLanguageErrorSetter([](int16_t error) {
    gLastError = error;
    return true;
  });

  sorryform();
  sorrymenu();
  ASSERT_EQ(dialogs.fAlerts.size(), 2u);
  EXPECT_EQ(dialogs.fAlerts[0], VString("Sorry. Form refused."));
  EXPECT_EQ(dialogs.fAlerts[1], VString("Sorry. Menu refused."));
  EXPECT_EQ(gLastError, kErrAccessRefused);

  EXPECT_TRUE(sure(VString("deleteAll"), 0));
  EXPECT_EQ(dialogs.fForm, VString("areyousur"));
  EXPECT_EQ(dialogs.fMessage, VString("Delete everything?"));
  dialogs.fAnswer = false;
  EXPECT_FALSE(sure(VString("unknownKey"), 0));
  EXPECT_TRUE(dialogs.fMessage.IsEmpty());  // localized with no fallback

  InstallProcessLanguageErrorSetter(nullptr);
  IQ7DialogService::Install(nullptr);
  VQ7LocalizationManager::SetApplicationManager(nullptr);
}

TEST(LegacyRuntime, ProcessNumbersOfTasks) {
  EXPECT_EQ(processid(), 0);
  EXPECT_EQ(getprocessid(nullptr), -1);
  EXPECT_EQ(getprocessid(VTask::GetMain()), 0);
  EXPECT_EQ(getprocessVTask(0).Get(), VTask::GetMain());
  EXPECT_FALSE(getprocessVTask(5));
  EXPECT_FALSE(getprocessVTask(-1));

  VSyncEvent release;
  std::atomic<int> seen{-2};
  VRefPtr<VTask> task = AdoptRef(new VTask(VString("process 5"), eTaskKindPreemptive, [&](VTask* self) {
    seen = processid();
    release.Lock();
    return sLONG(0);
  }));
  task->SetKind(kQ7TaskKindTag, 5);
  ASSERT_EQ(task->Run(), VE_OK);
  while (seen == -2) std::this_thread::yield();
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(getprocessid(task.Get()), 5);
  EXPECT_EQ(getprocessVTask(5).Get(), task.Get());
  release.Unlock();
  task->WaitForDeath();

  VRefPtr<VTask> other = AdoptRef(new VTask(VString("other"), eTaskKindPreemptive, [](VTask*) { return sLONG(0); }));
  EXPECT_EQ(getprocessid(other.Get()), -1);
}

TEST(LegacyRuntime, KeyboardWindowAndApplicationServices) {
  EXPECT_FALSE(optionenfoncee() || shiftenfoncee() || controlenfoncee());  // no keyboard
  InstallCurrentModifiersProvider([] { return uint32_t(kModifierShift | kModifierOption); });
  EXPECT_TRUE(optionenfoncee());
  EXPECT_TRUE(shiftenfoncee());
  EXPECT_FALSE(controlenfoncee());
  InstallCurrentModifiersProvider(nullptr);

  EXPECT_EQ(menuHeight(), 22);
  wheight = int16_t(-3);
  EXPECT_EQ(windowheight(), -3);
  wheight = 0;

  VString name("unchanged");
  BuildWindowDatabaseName(name);
  EXPECT_EQ(name, VString("unchanged"));
  FakeDatabase database;
  SetApplicationDatabase(&database);
  SetDialogsDatabase(&database);
  BuildWindowDatabaseName(name);
  EXPECT_EQ(name, VString("Invoices.q7s - Design"));

  reloadparam();
  EXPECT_EQ(database.fReloads, 0);  // not running as an application
  application = true;
  reloadparam();
  EXPECT_EQ(database.fReloads, 1);
  application = false;
  SetApplicationDatabase(nullptr);
  SetDialogsDatabase(nullptr);

  Hooks hooks;
  flush_all();  // no application: nothing
  EXPECT_FALSE(okselecticon(0));
  IQ7ApplicationHooks::Install(&hooks);
  flush_all();
  EXPECT_EQ(hooks.fFlushes, 1);
  theprocessid = 3;
  EXPECT_FALSE(okselecticon(0));  // without a scheduler no process is in front
  enback = true;
  EXPECT_FALSE(okselecticon(0));
  enback = false;
  theprocessid = 0;
  const WindowRef window = 7;
  EXPECT_FALSE(okselecticon(window));  // no window layer
  Windows windows;
  IQ7WindowServices::Set(&windows);
  windows.fFront = window;
  EXPECT_TRUE(okselecticon(window));
  EXPECT_FALSE(okselecticon(8));  // not the front one
  windows.fMenus = false;
  EXPECT_FALSE(okselecticon(window));
  IQ7WindowServices::Set(nullptr);
  IQ7ApplicationHooks::Install(nullptr);
}
