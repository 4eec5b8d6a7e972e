// A token-line methods database whose error method is the project method installed by name
// in the context.
#pragma once

#include <vector>

#include "TokenMethodsDatabase.h"
#include "language/engine/context/VDBLanguageContext.h"

namespace q7::test {

class TokenDatabase : public TokenMethodsDatabase {
 public:
  std::vector<sWORD> fErrorCodes;

  void ExecuteOnErrorCallback(IQ7LanguageContext* context, sWORD code) override {
    fErrorCodes.push_back(code);
    static_cast<VDBLanguageContext*>(context)->ExecuteOnErrorCallbackMethod();
  }
};

}  // namespace q7::test
