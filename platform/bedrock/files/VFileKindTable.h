// The file kinds the process knows: a kind identifier ("public.text"), the extensions of
// its files and the kinds it conforms to. VFile::ConformsTo asks it; the application
// registers its own kinds at start-up.
#pragma once

#include <vector>

#include "platform/bedrock/text/VString.h"

namespace vkit {

class VFileKindTable {
 public:
  // Adds or replaces a kind. Extensions are matched without case and given without ".".
  static void RegisterKind(const VString& kindID, const std::vector<VString>& extensions,
                           const std::vector<VString>& conformsTo = {});
  static void UnregisterKind(const VString& kindID);
  // Whether a file with this extension is of kindID (directly or through the kinds its
  // kind conforms to). Every file conforms to "public.data" and "public.item".
  static bool ExtensionConformsTo(const VString& extension, const VString& kindID);
  // The first extension registered for a kind; false when the kind is unknown or has none.
  static bool GetPreferredExtension(const VString& kindID, VString& outExtension);
  static bool IsKindRegistered(const VString& kindID);
  // Whether kindID is wantedID or conforms to it through the conformance lists.
  static bool KindConformsTo(const VString& kindID, const VString& wantedID);
  // The kinds that list this extension (compared without case), in identifier order.
  static void GetKindsForExtension(const VString& extension, std::vector<VString>& outKindIDs);
};

}  // namespace vkit
