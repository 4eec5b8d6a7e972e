// Services the engine asks of its host application (handed to the manager at start-up).
#pragma once

#include "platform/bedrock/text/VString.h"

namespace vkit {

class IDBQ7_ApplicationIntf {
 public:
  // Whether the application's language uses object syntax (JSON paths in object fields).
  virtual bool WithObjectSyntax() = 0;
  // A readable description of the rights on an SQL schema.
  virtual void DescribeSchemaPermissions(const VString& schemaName, VString& outDescription) = 0;

 protected:
  virtual ~IDBQ7_ApplicationIntf() = default;
};

}  // namespace vkit
