// What the database parameters drive in the subsystems above the shell: the web server's
// settings object, the SQL server, the PHP interpreter handler, the database engine, the
// network layer, the logs, user-interface services, and the calling process's language
// context. Each subsystem installs its implementation in its slot; an empty slot answers
// as if the subsystem were missing (the selectors then answer 0 and change nothing but the
// stored settings).
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class IQ7WebServerSettings {
 public:
  virtual ~IQ7WebServerSettings() = default;
  virtual vkit::sLONG GetListeningPortNumber(bool remote) = 0;
  virtual void SetListeningPortNumber(vkit::sLONG port, bool remote) = 0;
  virtual vkit::sLONG GetHTTPSPortNumber() = 0;
  virtual void SetHTTPSPortNumber(vkit::sLONG port) = 0;
  // The default character set's MIB number (its name in outName when known).
  virtual vkit::sLONG GetDefaultCharSet(vkit::VString* outName) = 0;
  // Makes the set of that MIB number (or, with a name, of that name) the default; false
  // when unknown. outName receives its name.
  virtual bool SetDefaultCharSet(vkit::sLONG mib, const vkit::VString* name, vkit::VString& outName) = 0;
  virtual vkit::sLONG GetMaxConcurrentProcesses() = 0;
  virtual void SetMaxConcurrentProcesses(vkit::sLONG count) = 0;
  virtual vkit::sLONG GetMaxIncomingDataSize() = 0;
  virtual void SetMaxIncomingDataSize(vkit::sLONG size, bool remote) = 0;
  virtual vkit::sLONG GetLogFormat() = 0;
  virtual void SetLogFormat(vkit::sLONG format) = 0;
  virtual vkit::sLONG GetCompressionLevel() = 0;
  virtual void SetCompressionLevel(vkit::sLONG level) = 0;
  virtual vkit::sLONG GetCompressionThreshold() = 0;
  virtual void SetCompressionThreshold(vkit::sLONG bytes) = 0;
  virtual void SetLogMaxNumberToKeep(vkit::sLONG count) = 0;
  // The web process pool's global bounds.
  virtual void SetPoolMinimum(vkit::sLONG count) = 0;
  virtual void SetPoolMaximum(vkit::sLONG count) = 0;
};

class IQ7SQLServer {
 public:
  virtual ~IQ7SQLServer() = default;
  virtual bool GetAutoCommit() = 0;
  virtual void SetAutoCommit(bool on) = 0;
  virtual bool GetCaseSensitive() = 0;
  virtual void SetCaseSensitive(bool on) = 0;
  virtual bool GetOption63() = 0;
  virtual void SetOption63(bool on) = 0;
  virtual vkit::sLONG GetPort() = 0;
  virtual void SetPort(vkit::sLONG port) = 0;
};

// The PHP handler's settings forced for the run, by handler number (-1000 to -1006).
class IQ7PHPHandler {
 public:
  virtual ~IQ7PHPHandler() = default;
  virtual bool GetForcedSetting(vkit::sLONG setting, vkit::sLONG& outValue, vkit::VString* outText) = 0;
  virtual void SetForcedSetting(vkit::sLONG setting, vkit::sLONG value, const vkit::VString* text) = 0;
};

class IQ7DatabaseEngine {
 public:
  virtual ~IQ7DatabaseEngine() = default;
  virtual vkit::sLONG8 GetCurrentCacheSize() = 0;
  // Integer parameters of the manager by selector (42, 61, 66).
  virtual vkit::sLONG GetIntParameter(vkit::sLONG selector) = 0;
  virtual vkit::sLONG SetIntParameter(vkit::sLONG selector, vkit::sLONG value) = 0;
  virtual vkit::sLONG GetFlushDelayMilliseconds() = 0;
  virtual void SetFlushDelayMilliseconds(vkit::sLONG ms) = 0;
  virtual bool IsCacheLogRunning() = 0;
  virtual void StopCacheLog() = 0;
  // Starts the cache log in folder (a POSIX path) under name with those attributes.
  virtual void StartCacheLog(const vkit::VString& folder, const vkit::VString& name, const class vkit::VValueBag& bag) = 0;
  // A table's sequence and engine parameter; false when the table does not exist.
  virtual bool GetTableSequence(vkit::sWORD table, vkit::sLONG8& outNext) = 0;
  virtual bool SetTableSequence(vkit::sWORD table, vkit::sLONG8 next) = 0;
  virtual bool GetTableParameter(vkit::sWORD table, vkit::sLONG& outValue) = 0;
  virtual bool SetTableParameter(vkit::sWORD table, vkit::sLONG value) = 0;
};

// The network layer, the logs and the other process-wide services.
class IQ7RuntimeServices {
 public:
  virtual ~IQ7RuntimeServices() = default;
  // Network (seconds for the connection time-out, milliseconds for the idle ones).
  virtual void SetConnectionTimeOut(vkit::sLONG seconds) = 0;
  virtual vkit::sLONG GetDefaultClientIdleTimeOut() = 0;
  virtual void SetDefaultClientIdleTimeOut(vkit::sLONG ms) = 0;
  virtual void SetProcessIdleTimeOut(vkit::sLONG ms) = 0;
  virtual vkit::sLONG GetSelectIODelay() = 0;
  virtual void SetSelectIODelay(vkit::sLONG delay) = 0;
  virtual bool GetEnableCommErrorCallBack() = 0;
  virtual void SetEnableCommErrorCallBack(bool on) = 0;
  virtual vkit::sLONG GetDebugNetworkMode() = 0;
  virtual void SetDebugNetworkMode(vkit::sLONG mode) = 0;
  virtual vkit::sLONG GetSleepingClientValue(vkit::sLONG selector) = 0;  // 98, 99
  virtual void SetSleepingClientValue(vkit::sLONG selector, vkit::sLONG value) = 0;
  // Logs: the language's debug log, its commands, the request log, the message log.
  virtual vkit::sLONG GetDebugLogOptions() = 0;
  virtual void StartDebugLog(vkit::sLONG options) = 0;
  virtual void StopDebugLog() = 0;
  virtual bool GetDebugLogCommands(vkit::VString& outText) = 0;
  virtual void SetDebugLogCommands(const vkit::VString& text) = 0;
  virtual bool HasRequestLogger() = 0;
  virtual vkit::sLONG GetRequestLogNumber() = 0;
  virtual void RestartRequestLog(vkit::sLONG number) = 0;  // 0 stops it
  virtual bool HasMessageLog() = 0;
  virtual bool IsMessageLogRunning() = 0;
  virtual void SetMessageLogRunning(bool on) = 0;
  virtual bool GetMessageLogOption2() = 0;
  virtual void SetMessageLogOption2(bool on) = 0;
  virtual vkit::sLONG GetMessageLogMaxNumberToKeep() = 0;
  virtual void SetLogsMaxNumberToKeep(vkit::sLONG count) = 0;  // message, request and debug logs
  // User interface.
  virtual bool GetSpellCheckerHunspell() = 0;
  virtual void SetSpellCheckerHunspell(bool on) = 0;
  virtual bool GetKeepsTextComposition() = 0;
  virtual void SetKeepsTextComposition(bool on) = 0;
  virtual bool HasDebugMessageHandler() = 0;
  virtual void SetDebugMessageDialog(bool on) = 0;
  virtual bool GetTipsEnabled() = 0;
  virtual void SetTipsEnabled(bool on) = 0;
  virtual vkit::sLONG GetTipsDelay() = 0;
  virtual void SetTipsDelay(vkit::sLONG delay) = 0;
  virtual vkit::sLONG GetTipsDuration() = 0;
  virtual void SetTipsDuration(vkit::sLONG duration) = 0;
  // Legacy preference records ('rmax'), by id.
  virtual bool GetPrefLong(vkit::OsType type, vkit::sWORD id, vkit::sLONG& outValue) = 0;
  virtual void SetPrefLong(vkit::OsType type, vkit::sWORD id, vkit::sLONG value) = 0;
  // The resource-folder update policy of a remote client (selector 48); false when none.
  virtual bool GetUpdatePolicy(vkit::sLONG& outPolicy) = 0;
  virtual void SetLocalUpdatePolicy(vkit::sLONG policy) = 0;
};

// The calling process's language context as the parameters use it.
class IQ7ParameterContext {
 public:
  virtual ~IQ7ParameterContext() = default;
  // Date handling in objects and JSON, kept by the parent context (selector 85).
  virtual bool GetDatesInObjectsFlag() = 0;
  virtual void SetDatesInObjectsFlag(bool on) = 0;
  // The integer option of the language root's owner (selector 92).
  virtual vkit::sLONG GetRootOption() = 0;
  virtual void SetRootOption(vkit::sLONG value) = 0;
  // Query modes of the process: which 46 and 47 of the table's context, 49 of the base
  // context; false when the context is missing.
  virtual bool GetQueryMode(vkit::sLONG which, vkit::sWORD table, vkit::sLONG& outMode) = 0;
  virtual bool SetQueryMode(vkit::sLONG which, vkit::sWORD table, vkit::sLONG mode) = 0;
};

// The installed services (null: none).
struct Q7ParameterServices {
  IQ7WebServerSettings* web = nullptr;
  IQ7SQLServer* sql = nullptr;
  IQ7PHPHandler* php = nullptr;
  IQ7DatabaseEngine* engine = nullptr;
  IQ7RuntimeServices* runtime = nullptr;
};
Q7ParameterServices GetQ7ParameterServices();
void SetQ7ParameterServices(const Q7ParameterServices& services);

}  // namespace q7
