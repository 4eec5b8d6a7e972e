// Services the SQL server component asks of the application (authentication, methods).
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

class ISQL_ApplicationIntf {
 public:
  // VE_OK and the user's number when the name and password are accepted.
  virtual VError Authenticate(const VString& userName, const VString& password, sLONG& outUserID) = 0;

 protected:
  virtual ~ISQL_ApplicationIntf() = default;
};

}  // namespace vkit
