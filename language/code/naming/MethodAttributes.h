// The attributes of a project method as the language sees them: a JSON object whose keys
// map to the method's record in the project method list. The sparse form (only what is
// set, never false) is the attributes line of the method text; the full form is what the
// attribute commands answer.
#pragma once

#include "platform/bedrock/json/VJSONObject.h"

namespace q7 {

struct procrec;
class VMethodInfo;

// The numbered attributes of the single-attribute commands (6 is not one).
enum EMethodAttribute : int32_t {
  eAttribute_Invisible = 1,
  eAttribute_PublishedWeb = 2,
  eAttribute_PublishedSoap = 3,
  eAttribute_PublishedWsdl = 4,
  eAttribute_Shared = 5,
  eAttribute_PublishedSql = 7,
  eAttribute_ExecutedOnServer = 8,
  eAttribute_Folder = 1024,
};
bool IsBooleanMethodAttribute(int32_t number);
// The flag of a numbered Boolean attribute in a record ("invisible" as the method info
// says: set, trashed or without code).
bool GetMethodAttribute(const VMethodInfo& info, int32_t number);
// Sets a numbered Boolean attribute, keeping WSDL publication only beside SOAP.
void SetMethodAttribute(procrec& record, int32_t number, bool value);

// Copies every attribute the object holds into the record (a value of another JSON type
// is ignored); "access", "owner", "folder" and "lang" are not read here.
void UpdateLegacyInfosWithAttributes(const vkit::VJSONObject& attributes, procrec& record);
// Gives every attribute absent from the object its default, so that an attributes line
// sets them all.
void AddDefaultAttributes(vkit::VJSONObject& attributes);

// The sparse form: only the attributes that are set.
void GetSparseAttributes(const VMethodInfo& info, vkit::VJSONObject& attributes);
// The full form: every Boolean attribute, the preemptive mode and the REST publication.
void GetFullAttributes(const VMethodInfo& info, vkit::VJSONObject& attributes);

}  // namespace q7
