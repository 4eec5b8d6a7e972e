// The data file of a run (--structure FILE): a fresh structure and data file in a
// temporary folder, made from a small text definition, one table a line:
//
//   Customers: Name alpha(40), Code long, Total real, Notes text
//
// Field kinds: alpha(n), text, bool, word, long, long8, real, date, time. A project method
// named trigger_<Table> is that table's trigger for saving and deleting ($1 the event:
// 1 new record, 2 existing record, 3 deletion; a $0 other than 0 refuses it). Before the
// method runs every table's records are selected, the first current, and an empty table
// has a new record current; afterwards each table's current record is saved (before the
// variables are read, so that triggers can set them) and the runner prints, last, "[Table] records = N" (or "[Table] not saved: error N").
#pragma once

#include <memory>
#include <string>

#include "platform/bedrock/text/VString.h"

namespace vkit {
class CDBQ7Base;
}

namespace q7 {
class VDBLanguageContext;
}

namespace q7::methodrun {

class VTextMethodsDatabase;

class DataFile {
 public:
  DataFile();
  ~DataFile();
  // Reads the definition and makes the files; false with a message.
  bool Create(const std::string& definitionPath, std::string& outError);
  // The structure's engine base (none before Create).
  vkit::CDBQ7Base* GetBase() const;
  // The base context of the run's process, before its language context exists.
  void* GetBaseContext() const;
  // Attaches the process's language context and installs the triggers of the methods.
  void Attach(VDBLanguageContext* language, VTextMethodsDatabase* methods);
  // Selects every table's records (see above).
  void Prepare();
  // Saves the current records; the lines to print (the counts, the refusals).
  std::string Save();

 private:
  struct State;
  std::unique_ptr<State> fState;
};

}  // namespace q7::methodrun
