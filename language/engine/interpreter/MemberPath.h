// The member path a statement assigns to: the container met last (an object or a
// collection, shared with the values that hold it) and the key within it.
#pragma once

#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

struct calculLink::MemberPath {
  vkit::VJSONValue fContainer;
  vkit::VString fTextKey;
  vkit::sLONG fNumberKey = 0;
  bool fIsText = false;
  bool fOpen = false;
};

}  // namespace q7
