// A token-line methods database whose error method is the project method installed by name
// in the context.
#pragma once

#include <vector>

#include "TokenMethodsDatabase.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/cell/ValueCell.h"

namespace q7::test {

class TokenDatabase : public TokenMethodsDatabase {
 public:
  std::vector<sWORD> fErrorCodes;

  void ExecuteOnErrorCallback(IQ7LanguageContext* context, sWORD code) override {
    fErrorCodes.push_back(code);
    auto* language = static_cast<VDBLanguageContext*>(context);
    vkit::VString name;
    language->GetOnErrorCallback(name);
    champvar result[1];
    BuildEmptyCV(kCV_Undefined, 0, result[0]);
    language->ExecuteRunnableProjectMethod(name, 0, result);
    effcv(result[0]);
  }
};

}  // namespace q7::test
