#include <gtest/gtest.h>

#include <map>

#include "app/settings/Q7DBParameters.h"
#include "app/settings/Q7SettingsKeys.h"
#include "app/tests/SettingsTestSupport.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/tasks/VTaskMgr.h"
#include "platform/system/VSplitableLogFile.h"
#include "platform/system/VSslFramework.h"

using namespace q7;
using namespace q7test;
using vkit::sLONG;
using vkit::VString;

namespace {

// A web server settings object and a PHP handler that remember what they are given.
struct FakeWeb : IQ7WebServerSettings {
  sLONG port = 8080, httpsPort = 443, max = 50, incoming = 0, logFormat = 0, level = 0, threshold = 0, keep = -5;
  sLONG poolMin = -1, poolMax = -1, mib = 106;
  sLONG GetListeningPortNumber(bool) override { return port; }
  void SetListeningPortNumber(sLONG p, bool) override { port = p; }
  sLONG GetHTTPSPortNumber() override { return httpsPort; }
  void SetHTTPSPortNumber(sLONG p) override { httpsPort = p; }
  sLONG GetDefaultCharSet(VString* name) override {
    if (name) *name = VString(mib == 106 ? "UTF-8" : "ISO-8859-1");
    return mib;
  }
  bool SetDefaultCharSet(sLONG m, const VString* name, VString& out) override {
    if (name) m = *name == VString("ISO-8859-1") ? 4 : *name == VString("UTF-8") ? 106 : -1;
    if (m != 4 && m != 106) return false;
    mib = m;
    GetDefaultCharSet(&out);
    return true;
  }
  sLONG GetMaxConcurrentProcesses() override { return max; }
  void SetMaxConcurrentProcesses(sLONG c) override { max = c; }
  sLONG GetMaxIncomingDataSize() override { return incoming; }
  void SetMaxIncomingDataSize(sLONG s, bool) override { incoming = s; }
  sLONG GetLogFormat() override { return logFormat; }
  void SetLogFormat(sLONG f) override { logFormat = f; }
  sLONG GetCompressionLevel() override { return level; }
  void SetCompressionLevel(sLONG l) override { level = l; }
  sLONG GetCompressionThreshold() override { return threshold; }
  void SetCompressionThreshold(sLONG t) override { threshold = t; }
  void SetLogMaxNumberToKeep(sLONG c) override { keep = c; }
  void SetPoolMinimum(sLONG c) override { poolMin = c; }
  void SetPoolMaximum(sLONG c) override { poolMax = c; }
};

struct FakePHP : IQ7PHPHandler {
  std::map<sLONG, sLONG> forced;
  bool GetForcedSetting(sLONG setting, sLONG& out, VString*) override {
    auto it = forced.find(setting);
    if (it == forced.end()) return false;
    out = it->second;
    return true;
  }
  void SetForcedSetting(sLONG setting, sLONG value, const VString*) override { forced[setting] = value; }
};

struct FakeContext : IQ7ParameterContext {
  sLONG mode = 0;
  bool dates = false;
  bool GetDatesInObjectsFlag() override { return dates; }
  void SetDatesInObjectsFlag(bool on) override { dates = on; }
  sLONG GetRootOption() override { return 0; }
  void SetRootOption(sLONG) override {}
  bool GetQueryMode(sLONG, vkit::sWORD, sLONG& out) override {
    out = mode;
    return true;
  }
  bool SetQueryMode(sLONG, vkit::sWORD, sLONG m) override {
    mode = m;
    return true;
  }
};

class DBParameters : public ::testing::Test {
 protected:
  void SetUp() override {
    fDb.fSettings = vkit::AdoptRef(vkit::VPreferences::Create());
    SetQ7ParameterServices(Q7ParameterServices{&fWeb, nullptr, &fPHP, nullptr, nullptr});
  }
  void TearDown() override { SetQ7ParameterServices(Q7ParameterServices{}); }
  sLONG Get(sLONG selector, bool* invalid = nullptr, VString* text = nullptr) {
    return GetSetDBParam(1, selector, false, 0, invalid, text, &fDb, &fContext);
  }
  sLONG Set(sLONG selector, sLONG value, bool* invalid = nullptr, VString* text = nullptr) {
    return GetSetDBParam(1, selector, true, value, invalid, text, &fDb, &fContext);
  }

  FakeShellDatabase fDb{"/nowhere/Base.Q7B"};
  FakeWeb fWeb;
  FakePHP fPHP;
  FakeContext fContext;
};

}  // namespace

TEST_F(DBParameters, UnknownAndReservedSelectors) {
  for (sLONG selector : {0, 32, 38, 70, 71, 72, 73, 77, 78, 93, 104, 666, -2, 19999}) {
    bool invalid = false;
    EXPECT_EQ(Get(selector, &invalid), 0) << selector;
    EXPECT_TRUE(invalid) << selector;
  }
  for (sLONG selector : {1, 2, 3, 4, 5, 8, 16, 23, 26, 28, 36, 67, 69, 74, 75, 87, 96, 97}) {
    bool invalid = true;
    EXPECT_EQ(Set(selector, 5, &invalid), 0) << selector;
    EXPECT_FALSE(invalid) << selector;  // cleared on entry
  }
  EXPECT_EQ(Get(33), 1);
  EXPECT_EQ(Get(48), -1);
  sLONG first = Get(-1);
  EXPECT_EQ(Get(-1), first + 1);
  EXPECT_EQ(Set(-1, 9), 0);
}

TEST_F(DBParameters, SchedulerSelectors) {
  fDb.fSettings->SetValue(SettingsCPU::for_mono, -1, false);
  EXPECT_EQ(Get(10), 261);  // preset 2: first 5, third 256 / 256, second 0
  EXPECT_EQ(Set(11, (3 << 16) | (9 << 8) | 7), 0);
  EXPECT_EQ(Get(11), (3 << 16) | (9 << 8) | 7);
  // The first value is limited to 20; a busy wait above the idle wait gives way to the
  // scheduler's own (none here: 0).
  EXPECT_EQ(Set(11, (50 << 16) | (40 << 8) | 90), 0);
  EXPECT_EQ(Get(11), (0 << 16) | (40 << 8) | 20);
}

TEST_F(DBParameters, SettingsAndServicesByTable) {
  // Connection time-out: a negative value is for the calling process only.
  EXPECT_EQ(Set(13, 30), 1);
  EXPECT_EQ(Get(14), 30);
  EXPECT_EQ(Set(13, -7200), 0);
  EXPECT_EQ(Get(13), 30);
  // Web pool: the setting, copied into the pool's global.
  fDb.fSettings->SetValue(SettingsWeb::Processes::pool_min, 4, false);
  EXPECT_EQ(Get(6), 4);
  EXPECT_EQ(fWeb.poolMin, 4);
  EXPECT_EQ(Set(7, 99999), 10);
  EXPECT_EQ(fDb.fSettings->GetValue(SettingsWeb::Processes::pool_max), 32767);
  // HTTP port: 0 means 80; the current port changes nothing.
  EXPECT_EQ(Set(15, 0), 8080);
  EXPECT_EQ(fWeb.port, 80);
  EXPECT_EQ(fDb.fSettings->GetValue(SettingsWeb::port_number), 80);
  fDb.fSettings->SetValue(SettingsWeb::port_number, 81, false);
  EXPECT_EQ(Set(15, 80), 80);
  EXPECT_EQ(fDb.fSettings->GetValue(SettingsWeb::port_number), 81);
  // Character set by name, stored in the remote web server's key.
  VString text("ISO-8859-1");
  EXPECT_EQ(Set(17, 0, nullptr, &text), 106);
  EXPECT_EQ(fDb.fSettings->GetValue(SettingsWebOnRemote::CharSet::standard_set).ToUTF8(), "ISO-8859-1");
  text.Clear();
  EXPECT_EQ(Get(17, nullptr, &text), 4);
  EXPECT_EQ(text.ToUTF8(), "ISO-8859-1");
  // PHP: forced for the run, bounded.
  EXPECT_EQ(Get(56), 8002);
  Set(57, 0);
  EXPECT_EQ(Get(57), 1);
  Set(57, 500);
  EXPECT_EQ(Get(57), 100);
  Set(56, 70000);
  EXPECT_EQ(Get(56), 8002);
  bool invalid = false;
  Get(55, &invalid);
  EXPECT_TRUE(invalid);
  // SQL port without SQL server: a value above 65535 is an error and changes nothing.
  {
    vkit::StErrorContextInstaller errors(false, true);
    EXPECT_EQ(Set(88, 70000), 0);
    EXPECT_FALSE(fDb.fSettings->HasAttribute(SettingsSQL::port_number, true));
  }
  // Query modes: 0 to 2 only.
  EXPECT_EQ(Set(46, 2), 0);
  invalid = false;
  EXPECT_EQ(Set(46, 3, &invalid), 2);
  EXPECT_TRUE(invalid);
  EXPECT_EQ(fContext.mode, 2);
  // Compression level: 1 to 9, else -1.
  Set(50, 12);
  EXPECT_EQ(fWeb.level, -1);
  // Log counts: 2147483647 gives every live log that count and makes the default 0.
  sLONG keep = vkit::VSplitableLogFile::sDefaultMaxLogsToKeep;
  Set(90, 2147483647);
  EXPECT_EQ(fWeb.keep, 2147483647);
  EXPECT_EQ(vkit::VSplitableLogFile::sDefaultMaxLogsToKeep, 0);
  vkit::VSplitableLogFile::sDefaultMaxLogsToKeep = keep;
  // Unicode mode is stored only for the running local application database.
  FakeShellDatabase component("/nowhere/C.Q7B");
  component.fHost = &fDb;
  component.fSettings = fDb.fSettings;
  EXPECT_EQ(GetSetDBParam(1, 41, true, 0, nullptr, nullptr, &component, nullptr), 1);
  EXPECT_FALSE(fDb.fSettings->HasAttribute(SettingsDatabaseMisc::unicode_mode, true));
  ScopedRunningDatabase running(&fDb);
  Set(41, 0);
  EXPECT_FALSE(fDb.fSettings->GetValue(SettingsDatabaseMisc::unicode_mode));
}

TEST_F(DBParameters, StackSizeAndCipherListAreChecked) {
  vkit::VTaskMgr* tasks = vkit::VTaskMgr::Get();
  ASSERT_TRUE(tasks);
  size_t before = tasks->GetDefaultStackSize();
  Set(53, -1);
  EXPECT_EQ(tasks->GetDefaultStackSize(), vkit::VTaskMgr::kMinStackSize);
  Set(53, 0x7FFFFFFF);
  EXPECT_EQ(tasks->GetDefaultStackSize(), vkit::VTaskMgr::kMaxStackSize);
  tasks->SetDefaultStackSize(before);

  bool invalid = false;
  VString list("NOT-A-CIPHER:ALSO-NOT");
  Set(64, 0, &invalid, &list);
  EXPECT_TRUE(invalid);  // refused: the list in force stays
  EXPECT_TRUE(vkit::SslFramework::GetDefaultCipherList().IsEmpty());
  list = VString("ECDHE-RSA-AES128-GCM-SHA256");
  Set(64, 0, &invalid, &list);
  EXPECT_FALSE(invalid);
  VString read;
  Get(64, nullptr, &read);
  EXPECT_EQ(vkit::SslFramework::GetDefaultCipherList().ToUTF8(), "ECDHE-RSA-AES128-GCM-SHA256");
  EXPECT_NE(read.ToUTF8().find("ECDHE-RSA-AES128-GCM-SHA256"), std::string::npos);
  EXPECT_EQ(read.ToUTF8().find("ECDHE-RSA-AES256-GCM-SHA384"), std::string::npos);
  list.Clear();  // empty: the library's defaults, never no ciphers
  Set(64, 0, &invalid, &list);
  EXPECT_FALSE(invalid);
  Get(64, nullptr, &read);
  EXPECT_GT(read.GetLength(), 20);
  invalid = false;
  Set(64, 0, &invalid, nullptr);
  EXPECT_TRUE(invalid);
  Get(94, nullptr, &read);
  EXPECT_NE(read.ToUTF8().find("OpenSSL"), std::string::npos);
}

namespace {

// An engine that records the cache log it is asked to start.
struct FakeEngine : IQ7DatabaseEngine {
  bool running = false;
  VString folder, name;
  vkit::VRefPtr<vkit::VValueBag> bag;
  vkit::sLONG8 GetCurrentCacheSize() override { return vkit::sLONG8(3) << 31; }
  sLONG GetIntParameter(sLONG selector) override { return selector == 66 ? 4096 : 0; }
  sLONG SetIntParameter(sLONG, sLONG) override { return 0; }
  sLONG GetFlushDelayMilliseconds() override { return 15000; }
  void SetFlushDelayMilliseconds(sLONG) override {}
  bool IsCacheLogRunning() override { return running; }
  void StopCacheLog() override { running = false; }
  void StartCacheLog(const VString& f, const VString& n, const vkit::VValueBag& b) override {
    running = true;
    folder = f;
    name = n;
    bag = vkit::AdoptRef(b.Clone());
  }
  bool GetTableSequence(vkit::sWORD table, vkit::sLONG8& next) override {
    next = 42;
    return table == 1;
  }
  bool SetTableSequence(vkit::sWORD, vkit::sLONG8) override { return true; }
  bool GetTableParameter(vkit::sWORD, sLONG&) override { return false; }
  bool SetTableParameter(vkit::sWORD, sLONG) override { return false; }
};

struct LockingDatabase : FakeShellDatabase {
  using FakeShellDatabase::FakeShellDatabase;
  bool grant = true;
  IQ7UserLock* RetainDatabaseSettingsLock(IQ7UserLock*) override { return grant ? new IQ7UserLock : nullptr; }
};

}  // namespace

TEST(DBParametersEngine, CacheLogSizesAndSequences) {
  TempDir tmp;
  tmp.Write("db/Base.Q7B", "");
  FakeShellDatabase db(tmp.Sub("db/Base.Q7B"), tmp.Sub("db/Base.Q7D"));
  db.fSettings = vkit::AdoptRef(vkit::VPreferences::Create());
  FakeEngine engine;
  SetQ7ParameterServices(Q7ParameterServices{nullptr, nullptr, nullptr, &engine, nullptr});
  EXPECT_EQ(GetSetDBParam(1, 9, false, 0, nullptr, nullptr, &db, nullptr), -3 * 2048);  // above 2^31: minus megabytes
  EXPECT_EQ(GetSetDBParam(1, 95, false, 0, nullptr, nullptr, &db, nullptr), 15);
  EXPECT_EQ(GetSetDBParam(1, 31, false, 0, nullptr, nullptr, &db, nullptr), 41);
  EXPECT_EQ(GetSetDBParam(2, 31, false, 0, nullptr, nullptr, &db, nullptr), 0);  // no such table

  EXPECT_EQ(GetSetDBParam(1, 65, true, 3, nullptr, nullptr, &db, nullptr), 0);
  EXPECT_TRUE(engine.running);
  EXPECT_EQ(engine.folder.ToUTF8(), tmp.Sub("db/Logs/"));
  int y, mo, d, h, mi, s;
  EXPECT_EQ(std::sscanf(engine.name.ToUTF8().c_str(), "CacheLog_%4d-%2d-%2dT%2d-%2d-%2d", &y, &mo, &d, &h, &mi, &s), 6);
  VString text;
  engine.bag->GetString(VString("structure_path"), text);
  EXPECT_EQ(text.ToUTF8(), tmp.Sub("db/Base.Q7B"));
  engine.bag->GetString(VString("cache_settings"), text);
  EXPECT_EQ(text.ToUTF8(),
            "Adaptative\t1\rFixed size\t200\rReserved\t512\rPercentage\t50\rMin\t100\rMax\t400\r"
            "In physical memory\t0\rFlush buffers every\t15s\rMin size to free in cache\t4096\r");
  engine.bag->GetString(VString("application_version"), text);
  EXPECT_NE(text.ToUTF8().find(" build "), std::string::npos);
  EXPECT_EQ(GetSetDBParam(1, 65, false, 0, nullptr, nullptr, &db, nullptr), 1);
  GetSetDBParam(1, 65, true, 0, nullptr, nullptr, &db, nullptr);
  EXPECT_FALSE(engine.running);
  SetQ7ParameterServices(Q7ParameterServices{});
  EXPECT_EQ(GetSetDBParam(1, 9, false, 0, nullptr, nullptr, &db, nullptr), 0);  // no engine
}

TEST(DBParametersEngine, ReadOnlyDeploymentNeedsTheSettingsLock) {
  LockingDatabase db("/nowhere/Base.Q7B");
  db.fSettings = vkit::AdoptRef(vkit::VPreferences::Create());
  EXPECT_EQ(GetSetDBParam(1, 20000, true, 1, nullptr, nullptr, &db, nullptr), 0);
  EXPECT_EQ(GetSetDBParam(1, 20000, false, 0, nullptr, nullptr, &db, nullptr), 1);
  db.grant = false;
  EXPECT_EQ(GetSetDBParam(1, 20000, false, 0, nullptr, nullptr, &db, nullptr), 0);
  FakeShellDatabase component("/nowhere/C.Q7B");
  component.fHost = &db;
  bool invalid = false;
  EXPECT_EQ(GetSetDBParam(1, 20000, false, 0, &invalid, nullptr, &component, nullptr), 0);
  EXPECT_TRUE(invalid);
}
