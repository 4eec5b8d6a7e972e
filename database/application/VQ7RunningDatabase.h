// The open application database as the process layer sees it (IQ7DatabaseApplication):
// installed as the running database while its processes run, it gives each process its
// base context and language contexts. It borrows the database, which must outlive it.
#pragma once

#include "app/processes/IQ7DatabaseApplication.h"

namespace q7 {

class VQ7Database_application_impl;

class VQ7RunningDatabase : public IQ7DatabaseApplication {
 public:
  explicit VQ7RunningDatabase(VQ7Database_application_impl* database) : fDatabase(database) {}

  IQ7Database* GetDatabase() override;
  bool CreateBaseContext(VQ7TaskConcrete* process, const vkit::VUUID& engineContextID, vkit::uLONG flags) override;
  bool InitLanguageContexts(VQ7TaskConcrete* process) override;
  vkit::sWORD GetLastResourceFile() override;

 private:
  VQ7Database_application_impl* fDatabase;
};

// Installs the database as the running one for the scope: its processes run while it lives.
class StRunningDatabase {
 public:
  explicit StRunningDatabase(VQ7Database_application_impl* database);
  ~StRunningDatabase();
  StRunningDatabase(const StRunningDatabase&) = delete;
  StRunningDatabase& operator=(const StRunningDatabase&) = delete;
};

}  // namespace q7
