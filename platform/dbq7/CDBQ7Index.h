// An index of an engine base, held by the program: its definition, its validity, and the
// search of a key (one value per field of the index, in order).
#pragma once

#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/DBQ7Definition.h"
#include "platform/dbq7/DBQ7Values.h"

namespace vkit {

class CDBQ7Base;
class CDBQ7BaseContext;
class CDBQ7QueryOptions;
class CDBQ7Selection;

class CDBQ7Index : public VRefCountedObject {
 public:
  CDBQ7Index(CDBQ7Base* base, sLONG number, const DBQ7IndexDef& def);

  sLONG GetNum() const { return fNumber; }
  const VString& GetName() const { return fDef.fName; }
  const DBQ7IndexDef& GetDefinition() const { return fDef; }
  bool IsComposite() const { return fDef.fFields.size() > 1; }
  bool IsUnique() const { return fDef.fUnique; }

  // Whether the index still stands: it is in the catalogue, its table and every field of it
  // exist and can be indexed, no field comes twice, and (a data file being open) its SQL
  // index is there. A composite index that fails this should be dropped.
  bool IsValid() const;
  VError Drop();
  // The number of a record whose fields equal the key (the lowest such number), -1 when none.
  // The key holds one value per field of the index, in order; a null value matches nulls.
  // Texts compare as the engine compares them (case and accents ignored) unless
  // diacritical is set, where they must be the same characters.
  sLONG FindKey(const std::vector<const VValueSingle*>& key, bool diacritical, CDBQ7BaseContext* context,
                VError* outErr = nullptr) const;
  // The records of the table in the order of the index (ascending or descending on every
  // field; records of equal keys in record-number order, reversed when descending), as a
  // selection. Options (optional): only the records of the filter selection, at most the
  // limit.
  CDBQ7Selection* ScanIndex(bool ascending, CDBQ7BaseContext* context, CDBQ7QueryOptions* options = nullptr,
                            VError* outErr = nullptr) const;

 private:
  VRefPtr<CDBQ7Base> fBase;
  sLONG fNumber;
  DBQ7IndexDef fDef;
};

}  // namespace vkit
