// The application object of the Q7 program: the toolbox application that parses the
// program's command line into the command-line values object and runs the application.
#pragma once

#include "platform/application/VApplication.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

class VQ7Application : public vkit::VApplication {
 public:
  VQ7Application();

  // The values of the command line ("structure", "data", "custom-dialog",
  // "custom-dialog-param"), or none before a successful parse.
  vkit::VJSONObject* GetCommandLineValues() const { return fCommandLineValues.Get(); }
  // "Q7 <version>", as --version prints it.
  vkit::VString GetVersionText() const;

 protected:
  vkit::sLONG DoParseCommandLine(vkit::VCommandLineParser& parser) override;
  void DoRun() override;

 private:
  vkit::VRefPtr<vkit::VJSONObject> fCommandLineValues;
};

}  // namespace q7
