#include "app/settings/Q7DBParameters.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "app/processes/Q7SchedulerValues.h"
#include "app/processes/VQ7Scheduler.h"
#include "app/processes/VQ7TaskConcrete.h"
#include "app/processes/VQ7TaskManager.h"
#include "app/settings/Q7DatabaseSettings.h"
#include "app/settings/Q7Folders.h"
#include "app/settings/Q7SettingsKeys.h"
#include "app/settings/VQ7SettingsWriter.h"
#include "platform/application/VProcess.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/tasks/VTaskMgr.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/system/VSplitableLogFile.h"
#include "platform/system/VSslFramework.h"

namespace q7 {

using namespace vkit;

namespace {

// The application-wide unique counter of selector -1 (shared with the tree menus).
std::atomic<sLONG> sUniqueCounter{0};

template <class T, class V>
T Read(IQ7ShellDatabase* db, const StBagKeyWithDefault<T, V>& key) {
  VPreferences* settings = db ? db->GetSettings() : nullptr;
  return settings ? settings->GetValue(key) : key.GetDefault();
}

// Stores a setting through the settings writer (the database-settings lock, then a flush).
template <class T, class V>
void Store(IQ7ShellDatabase* db, const StBagKeyWithDefault<T, V>& key, const T& value) {
  VQ7SettingsWriter writer(db);
  writer.GetSettings()->SetValue(key, value, false);
}

sLONG Clamp(sLONG value, sLONG low, sLONG high) { return std::min(std::max(value, low), high); }

void SetInvalid(bool* outInvalid) {
  if (outInvalid) *outInvalid = true;
}

bool IsRunningKind(sWORD kind) {
  IQ7ShellDatabase* running = GetRunningShellDatabase();
  sWORD runningKind = running && running->IsRemote() ? kSchedulerKindRemote : kSchedulerKindSingleUser;
  return kind == runningKind;
}

sLONG Scheduler(sLONG selector, bool set, sLONG value, IQ7ShellDatabase* db) {
  sWORD kind = sWORD(selector - 9);
  sWORD v1, v2, v3;
  if (set) {
    ConvertSettingToSchedulerValues(value, v1, v2, v3);
    {
      VQ7SettingsWriter writer(db);
      SaveSchedulerValues(kind, v1, v2, v3, writer.GetSettings());
    }
    if (IsRunningKind(kind))
      if (VQ7Scheduler* scheduler = VQ7Scheduler::Get()) scheduler->SetSettings(v1, v2, v3);
    return 0;
  }
  LoadSchedulerValues(kind, v1, v2, v3, db ? db->GetSettings() : nullptr);
  sLONG first = std::min<sLONG>(v1 & 0x7F, 20);
  sLONG third = std::min<sLONG>((v3 >> 8) & 0x7F, 100);
  sLONG second = std::min<sLONG>(std::min<sLONG>((v2 >> 8) & 0x7F, 100), third);
  return second * 65536 + third * 256 + first;
}

sLONG ConnectionTimeOut(bool set, sLONG value, IQ7ShellDatabase* db, const Q7ParameterServices& s) {
  if (value < 0) {
    if (set)
      if (VQ7TaskConcrete* process = GetCurrentQ7Task()) process->SetConnectionTimeOut(-value);
    return 0;
  }
  sLONG current = Read(db, SettingsServer::connections_timeout);
  if (set) {
    Store(db, SettingsServer::connections_timeout, value);
    if (s.runtime) s.runtime->SetConnectionTimeOut(value * 60);
  }
  return current;
}

sLONG CharSet(bool set, sLONG value, VString* ioText, bool byText, IQ7ShellDatabase* db,
              const Q7ParameterServices& s) {
  if (!s.web) return 0;
  VString name;
  sLONG current = s.web->GetDefaultCharSet(&name);
  if (!set) {
    if (ioText && !name.IsEmpty()) *ioText = name;
    return current;
  }
  const VString* wanted = byText && ioText && !ioText->IsEmpty() ? ioText : nullptr;
  VString chosen;
  if (s.web->SetDefaultCharSet(value, wanted, chosen)) Store(db, SettingsWebOnRemote::CharSet::standard_set, chosen);
  return current;
}

sLONG PHP(sLONG selector, bool set, sLONG value, bool* outInvalid, VString* ioText, IQ7ShellDatabase* db,
          const Q7ParameterServices& s) {
  static const sLONG kHandlerSetting[] = {-1002, -1003, -1004, -1005, -1006, -1000};
  sLONG setting = kHandlerSetting[selector - 55];
  if (selector == 55) {
    if (!ioText) {
      SetInvalid(outInvalid);
      return 0;
    }
    if (set) {
      if (s.php) s.php->SetForcedSetting(setting, 0, ioText);
    } else {
      sLONG unused;
      if (!s.php || !s.php->GetForcedSetting(setting, unused, ioText)) *ioText = Read(db, SettingsPHP::ip_address);
    }
    return 0;
  }
  if (set) {
    switch (selector) {
      case 56: if (value < 1 || value > 65535) value = SettingsPHP::port_number.GetDefault(); break;
      case 57: value = Clamp(value, 1, 100); break;
      case 58: value = Clamp(value, 100, 2000); break;
      default: value = value != 0; break;
    }
    if (s.php) s.php->SetForcedSetting(setting, value, nullptr);
    return 0;
  }
  sLONG forced;
  if (s.php && s.php->GetForcedSetting(setting, forced, nullptr)) return forced;
  switch (selector) {
    case 56: return Read(db, SettingsPHP::port_number);
    case 57: return Read(db, SettingsPHP::children_count);
    case 58: return Read(db, SettingsPHP::max_requests);
    case 59: return Read(db, SettingsPHP::dynamic_interpreter);
    default: return Read(db, SettingsPHP::external_interpreter);
  }
}

// Selector 65 with a value: the engine's cache log in the host application's Logs folder.
void StartCacheLog(sLONG value, IQ7ShellDatabase* db, IQ7DatabaseEngine* engine) {
  IQ7ShellDatabase* host = db ? db->GetHostDatabase_application() : nullptr;
  VRefPtr<VFolder> logs = AdoptRef(RetainQ7Folder(kQ7Folder_Logs, true, host));
  if (!logs) return;
  sWORD y, mo, d, h, mi, sec, ms;
  VTime::Now().GetLocalTime(y, mo, d, h, mi, sec, ms);
  char name[64];
  std::snprintf(name, sizeof name, "CacheLog_%04d-%02d-%02dT%02d-%02d-%02d", y, mo, d, h, mi, sec);
  VValueBag bag;
  bag.SetAttribute(VString("mem_stats_level"), new VLong(value));
  VFilePath path;
  VString text;
  if (host->GetStructureFilePath(path)) path.GetPath(text, FPS_POSIX);
  else host->GetName(text, false);
  bag.SetString(VString("structure_path"), text);
  text.Clear();
  if (host->GetDataFilePath(path)) path.GetPath(text, FPS_POSIX);
  bag.SetString(VString("data_path"), text);
  VProcess* process = VProcess::Get();
  char version[96];
  std::snprintf(version, sizeof version, "%08X build %d (64-bit)",
                unsigned(process ? process->GetVersion().GetLong() : 0), process ? int(process->GetChangeListNumber()) : 0);
  bag.SetString(VString("application_version"), VString(version));
  char settings[512];
  std::snprintf(settings, sizeof settings,
                "Adaptative\t%d\rFixed size\t%d\rReserved\t%d\rPercentage\t%d\rMin\t%d\rMax\t%d\r"
                "In physical memory\t%d\rFlush buffers every\t%ds\rMin size to free in cache\t%d\r",
                int(Read(host, SettingsCacheDBQ7::adaptative)), int(Read(host, SettingsCacheDBQ7::size_fixed)),
                int(Read(host, SettingsCacheDBQ7::size_reserved)), int(Read(host, SettingsCacheDBQ7::percentage)),
                int(Read(host, SettingsCacheDBQ7::size_minimum)), int(Read(host, SettingsCacheDBQ7::size_maximum)),
                int(Read(host, SettingsCacheDBQ7::keep_in_physical_memory)),
                int(engine->GetFlushDelayMilliseconds() / 1000), int(engine->GetIntParameter(66)));
  bag.SetString(VString("cache_settings"), VString(settings));
  VString folder;
  logs->GetPath(folder, FPS_POSIX);
  engine->StartCacheLog(folder, VString(name), bag);
}

}  // namespace

sLONG GetSetDBParam_local(sWORD table, sLONG selector, bool set, sLONG value, bool* outInvalid, VString* ioText,
                          IQ7ShellDatabase* db, IQ7ParameterContext* context) {
  const Q7ParameterServices s = GetQ7ParameterServices();
  IQ7WebServerSettings* web = s.web;
  IQ7RuntimeServices* rt = s.runtime;
  switch (selector) {
    // --- constants and reserved numbers
    case -1: return set ? 0 : ++sUniqueCounter;
    case 33: return 1;
    case 48: return -1;
    case 1: case 2: case 3: case 4: case 5: case 8: case 16: case 23: case 26: case 28: case 36:
    case 67: case 69: case 74: case 75: case 87: case 96: case 97:
      return 0;

    // --- scheduler and time-outs
    case 10: case 11: case 12: return Scheduler(selector, set, value, db);
    case 13: case 14: return ConnectionTimeOut(set, value, db, s);
    case 54: {
      sLONG current = rt ? rt->GetDefaultClientIdleTimeOut() / 1000 : 0;
      if (set && rt) {
        if (value >= 0) rt->SetDefaultClientIdleTimeOut(value * 1000);
        else rt->SetProcessIdleTimeOut(-value * 1000);
      }
      return current;
    }
    case 98: case 99:
      if (!rt) return 0;
      if (!set) return rt->GetSleepingClientValue(selector);
      rt->SetSleepingClientValue(selector, value);
      return 0;

    // --- web server (standalone, then remote)
    case 6: case 7: {
      value = Clamp(value, 0, 32767);
      const auto& key = selector == 6 ? SettingsWeb::Processes::pool_min : SettingsWeb::Processes::pool_max;
      sLONG current = Read(db, key);
      sLONG global = set ? value : current;
      if (web) {
        if (selector == 6) web->SetPoolMinimum(global);
        else web->SetPoolMaximum(global);
      }
      if (set) Store(db, key, value);
      return current;
    }
    case 15: {
      sLONG current = web ? web->GetListeningPortNumber(false) : 0;
      if (set && web) {
        if (value == 0) value = 80;
        if (value != current) {
          web->SetListeningPortNumber(value, false);
          Store(db, SettingsWeb::port_number, value);
        }
      }
      return current;
    }
    case 17: return CharSet(set, value, ioText, true, db, s);
    case 24: return CharSet(set, value, ioText, false, db, s);
    case 18: case 25: {
      sLONG current = web ? web->GetMaxConcurrentProcesses() : 0;
      if (set) {
        if (selector == 18) {
          Store(db, SettingsWeb::Processes::max_concurrent, Clamp(value, 10, 32000));
        } else {
          if (web) web->SetMaxConcurrentProcesses(value);
          Store(db, SettingsWebOnRemote::Processes::max_concurrent, value);
        }
      }
      return current;
    }
    case 27: {
      sLONG current = web ? web->GetMaxIncomingDataSize() : 0;
      if (!set) return current;
      if (web) {
        web->SetMaxIncomingDataSize(value, false);
        if (rt) rt->SetPrefLong(FourCC("rmax"), -1, web->GetMaxIncomingDataSize());
      }
      return 0;
    }
    case 29: {
      sLONG current = web ? web->GetLogFormat() : 0;
      if (set) {
        if (web) web->SetLogFormat(value);
        Store(db, SettingsWeb::Log::format, value);
      }
      return current;
    }
    case 39: {
      sLONG current = web ? web->GetHTTPSPortNumber() : 0;
      if (!set) return current;
      Store(db, SettingsWeb::https_port_number, value);
      if (web) web->SetHTTPSPortNumber(value);
      return 0;
    }
    case 50: case 51: {
      if (!web) return 0;
      if (!set) return selector == 50 ? web->GetCompressionLevel() : web->GetCompressionThreshold();
      if (selector == 50) web->SetCompressionLevel(value >= 1 && value <= 9 ? value : -1);
      else web->SetCompressionThreshold(std::max<sLONG>(value, 0));
      return 0;
    }
    case 19: case 20: {
      value = Clamp(value, 0, 32767);
      const auto& key = selector == 19 ? SettingsWebOnRemote::Processes::pool_min : SettingsWebOnRemote::Processes::pool_max;
      sLONG current = Read(db, key);
      if (set) Store(db, key, value);
      return current;
    }
    case 21: {
      sLONG stored = -1;
      if (!set) {
        if (rt && !rt->GetPrefLong(FourCC("rmax"), -101, stored)) stored = -1;
        return stored;
      }
      stored = std::max<sLONG>(value, 100000);
      if (rt) rt->SetPrefLong(FourCC("rmax"), -101, stored);
      return stored;
    }
    case 22: case 30: case 40: {
      const auto& key = selector == 22 ? SettingsWebOnRemote::port_number
                        : selector == 30 ? SettingsWebOnRemote::Log::format
                                         : SettingsWebOnRemote::https_port_number;
      sLONG current = Read(db, key);
      if (!set) return current;
      Store(db, key, value);
      return selector == 30 ? 0 : current;
    }

    // --- SQL server
    case 43: case 44: case 63: {
      if (!s.sql) return 0;
      bool current = selector == 43 ? s.sql->GetAutoCommit() : selector == 44 ? s.sql->GetCaseSensitive() : s.sql->GetOption63();
      if (set) {
        bool on = value != 0;
        if (selector == 43) {
          s.sql->SetAutoCommit(on);
          Store(db, SettingsSQL::auto_commit_transactions, on);
        } else if (selector == 44) {
          s.sql->SetCaseSensitive(on);
          Store(db, SettingsSQL::case_sensitive, s.sql->GetCaseSensitive());
        } else {
          s.sql->SetOption63(on);
        }
      }
      return current;
    }
    case 52: {
      VQ7TaskConcrete* process = GetCurrentQ7Task();
      sLONG own = process ? process->GetSQLCaseSensitive() : -1;
      sLONG current = own >= 0 ? own
                      : s.sql ? sLONG(s.sql->GetCaseSensitive())
                      : db && db->IsRemote() ? sLONG(Read(db, SettingsSQL::case_sensitive))
                                             : 0;
      if (set && process) process->SetSQLCaseSensitive(value != 0);
      return current;
    }
    case 88: {
      sLONG current = s.sql ? s.sql->GetPort() : 0;
      if (!set) return current;
      if (value < 0 || value > 65535) {
        ThrowError(MAKE_VERROR(FourCC("Q7RT"), -10712));
        return current;
      }
      if (s.sql) s.sql->SetPort(value);
      Store(db, SettingsSQL::port_number, value);
      return current;
    }

    // --- PHP interpreter
    case 55: case 56: case 57: case 58: case 59: case 60:
      return PHP(selector, set, value, outInvalid, ioText, db, s);

    // --- engine, cache and tables
    case 9: {
      if (!s.engine) return 0;
      sLONG8 size = s.engine->GetCurrentCacheSize();
      return size < (sLONG8(1) << 31) ? sLONG(size) : -sLONG(size / 1048576);
    }
    case 42: case 61: case 66: {
      if (!s.engine) return 0;
      sLONG current = s.engine->GetIntParameter(selector);
      if (!set) return current;
      sLONG result = s.engine->SetIntParameter(selector, value);
      return selector == 42 ? result : selector == 61 ? 0 : current;
    }
    case 95:
      if (!s.engine) return 0;
      if (!set) return s.engine->GetFlushDelayMilliseconds() / 1000;
      if (value > 0) s.engine->SetFlushDelayMilliseconds(sLONG(std::min<sLONG8>(sLONG8(value) * 1000, 0x7FFFFFFF)));
      return 0;
    case 65:
      if (!s.engine) return 0;
      if (!set) return s.engine->IsCacheLogRunning();
      if (value == 0) s.engine->StopCacheLog();
      else StartCacheLog(value, db, s.engine);
      return 0;
    case 31: {
      sLONG8 next = 0;
      if (!s.engine || !s.engine->GetTableSequence(table, next)) return 0;
      if (set) {
        s.engine->SetTableSequence(table, sLONG8(value) + 1);
        return 0;
      }
      return sLONG(next - 1);
    }
    case 76: {
      sLONG current = 0;
      if (!s.engine || !s.engine->GetTableParameter(table, current)) return 0;
      if (set) s.engine->SetTableParameter(table, value);
      return current;
    }
    case 46: case 47: case 49: {
      sLONG mode = -1;
      if (!context || !context->GetQueryMode(selector, table, mode)) return -1;
      if (set) {
        if (value < 0 || value > 2) SetInvalid(outInvalid);
        else context->SetQueryMode(selector, table, value);
      }
      return mode;
    }

    // --- logs
    case 34: {
      sLONG current = rt ? rt->GetDebugLogOptions() : 0;
      if (!set) return current;
      if (rt && value == 0) rt->StopDebugLog();
      else if (rt) rt->StartDebugLog(value);
      return 0;
    }
    case 80:
      if (!set) {
        VString commands;
        if (rt && ioText && rt->GetDebugLogCommands(commands)) *ioText = commands;
        return 0;
      }
      if (!ioText) {
        SetInvalid(outInvalid);
        return 0;
      }
      if (rt) rt->SetDebugLogCommands(*ioText);
      return 0;
    case 45: {
      IQ7ShellDatabase* running = GetRunningShellDatabase();
      if (!running || !rt || !rt->HasRequestLogger()) return 0;
      sLONG current = rt->GetRequestLogNumber();
      if (set && value >= 0) rt->RestartRequestLog(value);
      return current;
    }
    case 79: {
      if (!rt || !rt->HasMessageLog()) return 0;
      bool running = rt->IsMessageLogRunning();
      if (!set) return running;
      if (value != 0 && !running) {
        rt->SetMessageLogRunning(true);
        return 0;
      }
      if (value == 0 && running) {
        rt->SetMessageLogRunning(false);
        return 1;
      }
      return running;
    }
    case 86: {
      if (!rt || !rt->HasMessageLog()) return 0;
      bool current = rt->GetMessageLogOption2();
      if (set) rt->SetMessageLogOption2(value != 0);
      return current;
    }
    case 90: {
      sLONG current = rt && rt->HasMessageLog() ? rt->GetMessageLogMaxNumberToKeep() : 0;
      if (current == 0) current = VSplitableLogFile::sDefaultMaxLogsToKeep;
      if (!set) return current;
      if (value >= 0) {
        if (rt) rt->SetLogsMaxNumberToKeep(value);
        if (web) web->SetLogMaxNumberToKeep(value);
      }
      VSplitableLogFile::sDefaultMaxLogsToKeep = value == 0x7FFFFFFF || value < 0 ? 0 : value;
      return current;
    }

    // --- database modes
    case 35: {
      sLONG current = Read(db, SettingsServer::publication_port);
      if (set) Store(db, SettingsServer::publication_port, value);
      return current;
    }
    case 37: {
      sLONG current = Read(db, SettingsIntl::object_inversion);
      if (set) {
        if (db) db->SetPrefRTOL(value);
        Store(db, SettingsIntl::object_inversion, value);
      }
      return current;
    }
    case 41: case 89: {
      bool current = db && (selector == 41 ? db->WithUnicodeLanguage() : db->WithUnicodeTokens());
      if (set && db && db == GetRunningShellDatabase() && !db->IsRemote() && !db->IsComponent())
        Store(db, selector == 41 ? SettingsDatabaseMisc::unicode_mode : SettingsDatabaseMisc::store_unicode_tokens,
              value != 0);
      return current;
    }
    case 82: {
      bool current = Read(db, SettingsDatabaseMisc::quicktime_support);
      if (set) Store(db, SettingsDatabaseMisc::quicktime_support, value != 0);
      return current;
    }
    case 100: return db ? db->WithDotSyntax() : 0;
    case 20000: {
      if (!db || db->IsComponent() || db->GetHostDatabase_application() != db) {
        SetInvalid(outInvalid);
        return 0;
      }
      VRefPtr<IQ7UserLock> lock = AdoptRef(db->RetainDatabaseSettingsLock(nullptr));
      VPreferences* structure = db->GetStructureSettings();
      if (!lock || !structure) return 0;
      const auto& key = SettingsDeployment::generate_applications_for_read_only_deployment;
      bool current = structure->GetValue(key);
      if (set) {
        structure->SetValue(key, value != 0, false);
        structure->Flush(true);
      }
      return current;
    }

    // --- network, tasks and security
    case 53: {
      VTaskMgr* tasks = VTaskMgr::Get();
      sLONG current = tasks ? sLONG(std::min<size_t>(tasks->GetDefaultStackSize(), 0x7FFFFFFF)) : 0;
      // Held within the task manager's range: a zero or negative size would make every new
      // task fail.
      if (set && tasks)
        tasks->SetDefaultStackSize(size_t(std::clamp<sLONG8>(value, VTaskMgr::kMinStackSize, VTaskMgr::kMaxStackSize)));
      return current;
    }
    case 62: {
      sLONG current = rt ? rt->GetSelectIODelay() : 0;
      if (set && rt) rt->SetSelectIODelay(value);
      return current;
    }
    case 64:
      if (!ioText) {
        SetInvalid(outInvalid);
        return 0;
      }
      if (!set) {
        *ioText = SslFramework::GetEffectiveCipherList();
        return 0;
      }
      // OpenSSL checks the list before it replaces anything; empty is the library's defaults.
      if (!SslFramework::SetDefaultCipherList(*ioText)) SetInvalid(outInvalid);
      return 0;
    case 68: {
      bool current = rt && rt->GetEnableCommErrorCallBack();
      if (set && rt) rt->SetEnableCommErrorCallBack(value != 0);
      return current;
    }
    case 91: {
      sLONG current = rt ? rt->GetDebugNetworkMode() : 0;
      if (!set) return current;
      if (rt) rt->SetDebugNetworkMode(value);
      return 0;
    }
    case 92: {
      sLONG current = context ? context->GetRootOption() : 0;
      if (!set) return current;
      if (context && value >= 0) context->SetRootOption(value);
      return 0;
    }
    case 94:
      if (!set && ioText) *ioText = SslFramework::GetSSLVersion();
      return 0;

    // --- user interface
    case 81: {
      bool current = rt && rt->GetSpellCheckerHunspell();
      if (set && rt && (value == 0 || value == 1)) rt->SetSpellCheckerHunspell(value == 1);
      return current;
    }
    case 83: {
      bool current = rt && rt->GetKeepsTextComposition();
      if (set && rt && (value == 0 || value == 1)) rt->SetKeepsTextComposition(value == 1);
      return current;
    }
    case 84: {
      bool current = rt && rt->HasDebugMessageHandler();
      if (!set) return current;
      if (rt) rt->SetDebugMessageDialog(value != 0);
      return 0;
    }
    case 85: {
      bool current = context && context->GetDatesInObjectsFlag();
      if (!set) return current;
      if (context) context->SetDatesInObjectsFlag(value != 0);
      return 0;
    }
    case 101: case 102: case 103: {
      if (!rt) return 0;
      if (!set) return selector == 101 ? rt->GetTipsEnabled() : selector == 102 ? rt->GetTipsDelay() : rt->GetTipsDuration();
      if (selector == 101) rt->SetTipsEnabled(value != 0);
      else if (selector == 102) rt->SetTipsDelay(std::max<sLONG>(value, 0));
      else rt->SetTipsDuration(std::max<sLONG>(value, 60));
      return 0;
    }

    default:  // 0, 32, 38, 70 to 73, 77, 78, 93 and every number outside the table
      SetInvalid(outInvalid);
      return 0;
  }
}

std::vector<uBYTE> EncodeGetSetDBParamBody(sWORD table, sLONG selector, bool set, sLONG value) {
  std::vector<uBYTE> body(11);
  body[0] = set ? 1 : 0;
  std::memcpy(&body[1], &table, 2);
  std::memcpy(&body[3], &selector, 4);
  std::memcpy(&body[7], &value, 4);
  return body;
}

sLONG SendGetSetDBParamRequest(IQ7RequestChannel* channel, sWORD table, sLONG selector, bool set, sLONG value) {
  if (!channel) {
    ThrowError(MAKE_VERROR(FourCC("q7cs"), 4));  // no connection to the server
    return 0;
  }
  std::vector<uBYTE> reply;
  if (channel->SendRequest(kQ7Request_GetSetDBParam, EncodeGetSetDBParamBody(table, selector, set, value), reply) !=
      VE_OK)
    return 0;
  if (reply.size() < 4) {
    ThrowError(MAKE_VERROR(FourCC("q7cs"), 5));  // a reply too short to hold the result
    return 0;
  }
  uLONG raw;
  std::memcpy(&raw, reply.data(), 4);
  return sLONG(channel->PeerNeedsSwap() ? ByteSwap(raw) : raw);
}

sLONG SendGetSetDBParamRequest(sWORD table, sLONG selector, bool set, sLONG value) {
  VQ7TaskConcrete* process = GetCurrentQ7Task();
  VRefPtr<IQ7RequestChannel> channel = process ? process->RetainServerConnection() : VRefPtr<IQ7RequestChannel>();
  return SendGetSetDBParamRequest(channel.Get(), table, selector, set, value);
}

namespace {

enum class Route { kServer, kLocal, kClient };

Route RouteOnRemoteClient(sLONG selector) {
  switch (selector) {
    case 34: case 37: case 46: case 47: case 49: case 50: case 51: case 53: case 54: case 55: case 56: case 57:
    case 58: case 59: case 60: case 62: case 63: case 64: case 66: case 67: case 68: case 69: case 74: case 79:
    case 80: case 81: case 83: case 85: case 86: case 90: case 92: case 94:
      return Route::kLocal;
    case 12: case 14: case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 29: case 41: case 45:
    case 48: case 52: case 89:
      return Route::kClient;
    default:  // below 12, above 94 and the server's own parameters
      return Route::kServer;
  }
}

sLONG ClientSide(sWORD table, sLONG selector, bool set, sLONG value, bool* outInvalid, VString* ioText,
                 IQ7ShellDatabase* db, IQ7ParameterContext* context) {
  const Q7ParameterServices s = GetQ7ParameterServices();
  IQ7WebServerSettings* web = s.web;
  switch (selector) {
    case 12:
      if (set) {
        sWORD v1, v2, v3;
        ConvertSettingToSchedulerValues(value, v1, v2, v3);
        if (VQ7Scheduler* scheduler = VQ7Scheduler::Get()) scheduler->SetSettings(v1, v2, v3);
      }
      return SendGetSetDBParamRequest(table, selector, set, value);
    case 14: {
      sLONG current = Read(db, SettingsServer::connections_timeout);
      if (value < 0) return current;
      if (set) {
        Store(db, SettingsServer::connections_timeout, value);
        if (s.runtime) s.runtime->SetConnectionTimeOut(value * 60);
      }
      return current;
    }
    case 19: case 20: {
      value = Clamp(value, 0, 32767);
      const auto& key = selector == 19 ? SettingsWebOnRemote::Processes::pool_min : SettingsWebOnRemote::Processes::pool_max;
      sLONG current = Read(db, key);
      sLONG global = set ? value : current;
      if (web) {
        if (selector == 19) web->SetPoolMinimum(global);
        else web->SetPoolMaximum(global);
      }
      if (set) Store(db, key, value);
      return current;
    }
    case 21:
      if (!web) return 0;
      if (!set) return web->GetMaxIncomingDataSize();
      web->SetMaxIncomingDataSize(value, false);
      if (s.runtime) s.runtime->SetPrefLong(FourCC("rmax"), -101, web->GetMaxIncomingDataSize());
      return 0;
    case 22: {
      sLONG current = web ? web->GetListeningPortNumber(true) : 0;
      if (set && web) {
        web->SetListeningPortNumber(value == 0 ? 80 : value, true);
        Store(db, SettingsWebOnRemote::port_number, web->GetListeningPortNumber(true));
      }
      return current;
    }
    case 23: return 0;
    case 24: return CharSet(set, value, ioText, false, db, s);
    case 25: {
      sLONG current = web ? web->GetMaxConcurrentProcesses() : 0;
      if (set) Store(db, SettingsWebOnRemote::Processes::max_concurrent, Clamp(value, 10, 32000));
      return current;
    }
    case 29: {
      sLONG current = web ? web->GetLogFormat() : 0;
      if (set) {
        if (web) web->SetLogFormat(value);
        Store(db, SettingsWebOnRemote::Log::format, value);
      }
      return current;
    }
    case 41: return db && db->WithUnicodeLanguage();
    case 89: return db && db->WithUnicodeTokens();
    case 45: return GetSetDBParam_local(table, selector, set, value, outInvalid, ioText, db, context);
    case 48: {
      sLONG policy = 0;
      if (!GetRunningShellDatabase() || !s.runtime || !s.runtime->GetUpdatePolicy(policy)) return 0;
      if (set) s.runtime->SetLocalUpdatePolicy(value);
      return policy;
    }
    case 52: return GetSetDBParam_local(table, selector, set, value, outInvalid, ioText, db, context);
    default: return 0;
  }
}

}  // namespace

sLONG GetSetDBParam(sWORD table, sLONG selector, bool set, sLONG value, bool* outInvalid, VString* ioText,
                    IQ7ShellDatabase* database, IQ7ParameterContext* context) {
  if (outInvalid) *outInvalid = false;
  IQ7ShellDatabase* host = database ? database->GetHostDatabase_application() : nullptr;
  if (!host || !host->IsRemote())
    return GetSetDBParam_local(table, selector, set, value, outInvalid, ioText, database, context);
  switch (RouteOnRemoteClient(selector)) {
    case Route::kServer: return SendGetSetDBParamRequest(table, selector, set, value);
    case Route::kLocal: return GetSetDBParam_local(table, selector, set, value, outInvalid, ioText, database, context);
    case Route::kClient: return ClientSide(table, selector, set, value, outInvalid, ioText, database, context);
  }
  return 0;
}

}  // namespace q7
