// How a value bag is turned into objects (here: the elements of a structure made from a
// definition bag). Two options: whether elements without a "uuid" get a new one (else
// such an element is a definition error), and whether an index or relation whose field
// reference cannot be resolved fails the whole load (else it is left out and listed).
#pragma once

namespace vkit {

class VBagLoader {
 public:
  VBagLoader(bool regenerateMissingUUIDs, bool unresolvedReferencesAreErrors)
      : fRegenerateMissingUUIDs(regenerateMissingUUIDs), fUnresolvedReferencesAreErrors(unresolvedReferencesAreErrors) {}

  bool WithRegenerateMissingUUIDs() const { return fRegenerateMissingUUIDs; }
  bool WithUnresolvedReferencesAreErrors() const { return fUnresolvedReferencesAreErrors; }
  void SetRegenerateMissingUUIDs(bool v) { fRegenerateMissingUUIDs = v; }
  void SetUnresolvedReferencesAreErrors(bool v) { fUnresolvedReferencesAreErrors = v; }

 private:
  bool fRegenerateMissingUUIDs;
  bool fUnresolvedReferencesAreErrors;
};

}  // namespace vkit
