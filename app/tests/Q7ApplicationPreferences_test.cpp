#include <gtest/gtest.h>

#include "app/settings/Q7ApplicationPreferences.h"
#include "app/tests/SettingsTestSupport.h"

using namespace q7;
using namespace q7test;

namespace {

// Runs the program once under a temporary home with no XDG variables.
void FirstStart(const TempDir& tmp) {
  std::string command = "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME='" +
                        tmp.Sub("home") + "' '" Q7_PROGRAM "' >/dev/null 2>&1";
  int status = -1;
  RunCommand(command, &status);
  EXPECT_NE(status, -1);
}

}  // namespace

TEST(Q7ApplicationPreferences, FirstStartCarriesOverTheNewestOlderFiles) {
  TempDir tmp;
  const std::string prefs = "home/.config/Q7/";
  tmp.Write(prefs + "Q7 Preferences v13.Q7Preferences", "<preferences v=\"13\"/>");
  tmp.Write(prefs + "Q7 Preferences v15.Q7Preferences", "<preferences v=\"15\"/>");
  tmp.Write(prefs + "Q7 Preferences v14.Q7Preferences", "<preferences v=\"14\"/>");
  tmp.Write(prefs + "Q7Shortcutsv13.xml", "<shortcut_list/>");
  FirstStart(tmp);
  EXPECT_EQ(tmp.Read(prefs + "Q7 Preferences v16.Q7Preferences"), "<preferences v=\"15\"/>");
  EXPECT_EQ(tmp.Read(prefs + "Q7 Shortcuts v16.xml"), "<shortcut_list/>");
  for (const char* older : {"Q7 Preferences v13.Q7Preferences", "Q7 Preferences v14.Q7Preferences",
                            "Q7 Preferences v15.Q7Preferences", "Q7Shortcutsv13.xml"})
    EXPECT_TRUE(fs::exists(tmp.Sub(prefs + older))) << older;

  // Once there, the current files are kept as they are.
  tmp.Write(prefs + "Q7 Preferences v16.Q7Preferences", "<preferences v=\"16\"/>");
  FirstStart(tmp);
  EXPECT_EQ(tmp.Read(prefs + "Q7 Preferences v16.Q7Preferences"), "<preferences v=\"16\"/>");
}

TEST(Q7ApplicationPreferences, OnlyTheOldestPresentIsCopied) {
  TempDir tmp;
  ScopedEnv config("XDG_CONFIG_HOME", tmp.Sub("cfg"));
  tmp.Write("cfg/Q7/Q7 Preferences v13.Q7Preferences", "13");
  tmp.Write("cfg/Q7/Q7 Shortcuts v14.xml", "14");
  tmp.Write("cfg/Q7/Q7Shortcutsv13.xml", "13");
  EXPECT_TRUE(CarryOverPreferencesFiles());
  EXPECT_EQ(tmp.Read("cfg/Q7/Q7 Preferences v16.Q7Preferences"), "13");
  EXPECT_EQ(tmp.Read("cfg/Q7/Q7 Shortcuts v16.xml"), "14");

  TempDir empty;
  ScopedEnv none("XDG_CONFIG_HOME", empty.Sub("cfg"));
  EXPECT_FALSE(CarryOverPreferencesFiles());  // nothing to carry over: starts from the defaults
  EXPECT_TRUE(fs::is_directory(empty.Sub("cfg/Q7")));
}
