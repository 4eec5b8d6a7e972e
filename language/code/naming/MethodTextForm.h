// The text form of method code: an attributes line (a comment holding the method's
// attributes as compact JSON), then the code lines indented with tabs, separated by
// carriage returns. GetCode writes it from stored code; SetCode reads it back, applies
// the attributes of a project method and stores (or creates) the code. Both answer 0 or
// the language error the caller raises with the path text.
#pragma once

#include "language/code/naming/CodeResolution.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class ILanguageCatalogue;

// The command catalogue method text is read with, and its language ("en").
struct MethodTextLanguage {
  const ILanguageCatalogue* fCatalogue = nullptr;  // null: the installed one
  vkit::VString fCode;
};

constexpr const char* kAttributesLinePrefix = "  //%attributes = ";
constexpr const char* kAttributesLineSuffix = " comment added and reserved by Q7.";

// Bit 0 of the options asks for the qualified form (commands, tables and fields with
// their numbers).
int32_t GetCode(VCodeDescriptor& code, int32_t options, const MethodTextLanguage& language, vkit::VString& out);

// ioText's line ends become carriage returns. The caller holds the locks the change
// needs; a form object method created here leaves its form in the context's changed
// forms, for the caller to save.
int32_t SetCode(const VMethodPath& path, VCodeDescriptor& code, vkit::VString& ioText,
                VCodeDescriptorSearchContext& context, const MethodTextLanguage& language);

// Every line end (LF, CR LF, CR) becomes one carriage return, as method text has them.
void ToCarriageReturns(vkit::VString& ioText);

// Whether a language tag names the same language as the catalogue's (an unknown tag
// never does).
bool IsCatalogueLanguage(const vkit::VString& tag, const vkit::VString& catalogueLanguage);

}  // namespace q7
