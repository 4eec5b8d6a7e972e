#include "commands/JSONCommands.h"

#include <utility>
#include <vector>

#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/CommandResults.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace q7 {

// Arguments (1, 2), (3, 4)... are names and values; a trailing name alone is ignored.
void do_OBNew(runtimeq7Link* link) {
  std::vector<std::pair<vkit::VString, vkit::VJSONValue>> properties;
  for (sLONG n = 1; n + 1 <= link->fArgumentCount; n += 2) {
    vkit::VString name;
    GetStringParam(link, n, name);
    vkit::VJSONValue value;
    GetParamJSONValue(link, n + 1, value);
    properties.emplace_back(std::move(name), std::move(value));
  }
  auto object = vkit::AdoptRef(new vkit::VJSONObject());
  object->SetProperties(properties);
  returnJSONObject(link, object.Get());
}

// Every argument converted, in order; one that converts to undefined becomes null.
void do_NewJSONArray(runtimeq7Link* link) {
  auto array = vkit::AdoptRef(new vkit::VJSONArray());
  array->Reserve(link->fArgumentCount);
  for (sLONG n = 1; n <= link->fArgumentCount; ++n) {
    vkit::VJSONValue value;
    GetParamJSONValue(link, n, value);
    array->Push(value.IsUndefined() ? vkit::VJSONValue(vkit::JSON_null) : value);
  }
  returnJSONArray(link, array.Get());
}

}  // namespace q7
