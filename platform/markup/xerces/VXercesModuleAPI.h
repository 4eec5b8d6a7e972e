// The interface between the Markup library and its XML library module, a shared object
// loaded on first need (see VXercesModuleLoader): linking Xerces-C into every program
// costs each start-up the loading of some thirty libraries it pulls in, although most
// runs read only plain documents. The module links none of our libraries (their globals
// would exist twice in the process), so only plain structs, UTF-16 buffers with their
// lengths, numbers and function pointers cross; no exception does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/markup/xerces/VXercesDomAPI.h"

namespace vkit {

// Raised whenever a struct below changes: a module of another version is refused.
constexpr uint32_t kXercesModuleVersion = 2;
// The module's one exported function: `const VXercesModule* q7_markup_xerces_module()`.
constexpr const char* kXercesModuleEntry = "q7_markup_xerces_module";

struct VXercesAttribute {
  const char16_t* fName;
  size_t fNameLength;
  const char16_t* fValue;
  size_t fValueLength;
};

// What a parse reports, to the caller's context. The callbacks returning int answer
// nonzero to go on; zero stops the parse (the caller has recorded why). None may throw.
struct VXercesEvents {
  void* fContext;
  int (*fStartElement)(void* context, const char16_t* name, size_t nameLength, const VXercesAttribute* attributes,
                       size_t attributeCount);
  int (*fEndElement)(void* context, const char16_t* name, size_t nameLength);
  int (*fCharacters)(void* context, const char16_t* chars, size_t length);
  // An error, with its line and column (0 and 0 when it has no place). The caller keeps the
  // first; the parse goes on or stops as the library decides.
  void (*fError)(void* context, uint64_t line, uint64_t column, const char16_t* message, size_t messageLength);
  // An external entity or DTD: answers nonzero with its bytes, which the caller keeps alive
  // until the parse ends, or zero for an empty entity (nothing is ever fetched).
  int (*fResolveEntity)(void* context, const char16_t* systemId, size_t systemIdLength, const char** outBytes,
                        size_t* outSize);
};

// Flags of a parse.
constexpr uint32_t kXercesValidateDTD = 1;  // validate against the document's DTD (read through fResolveEntity)

struct VXercesModule {
  uint32_t fVersion;  // kXercesModuleVersion
  // Starts and stops the library; the caller counts, so each is called once per period of use.
  int (*fInitialize)();  // nonzero when started
  void (*fTerminate)();
  // Parses size bytes between fInitialize and fTerminate. encoding (zero-terminated, or null)
  // overrides the document's own. Answers zero, or nonzero when an error was reported
  // through fError or a callback stopped the parse.
  int (*fParse)(const void* bytes, size_t size, const char16_t* encoding, uint32_t flags,
                const VXercesEvents* events);
  // Documents in memory (between fInitialize and fTerminate).
  const VXercesDom* fDom;
};

using VXercesModuleEntry = const VXercesModule* (*)();

}  // namespace vkit
