// The toolbox JSON cloner carrying a language context: with resolve pointers set, a
// language pointer met inside an object is cloned as the JSON form of the value it
// designates in that context.
#pragma once

#include "platform/bedrock/json/VJSONCloner.h"

namespace q7 {

class ILanguageContext;

class VJSONClonerQ7 : public vkit::VJSONCloner {
 public:
  VJSONClonerQ7(ILanguageContext* context, bool resolvePointers) : fContext(context), fResolvePointers(resolvePointers) {}
  ~VJSONClonerQ7() override = default;

  ILanguageContext* GetLanguageContext() const { return fContext; }
  bool ResolvesPointers() const { return fResolvePointers; }

 private:
  ILanguageContext* fContext;  // not owned
  bool fResolvePointers;
};

}  // namespace q7
