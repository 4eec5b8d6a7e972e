// The engine's manager, the only entry: opens and creates bases, makes contexts, and holds
// what the host application hands it.
#pragma once

#include <mutex>
#include <string>

#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/DBQ7Creators.h"

#include <atomic>
#include <map>

namespace vkit {

class ILocalizer;
class CDBQ7Context;
class CDBQ7JournalTool;
class IDBQ7_ApplicationIntf;
class IDBQ7_PigmentIntf;

class CDBQ7Manager : public VRefCountedObject {
 public:
  // The manager (the same one for every call), retained.
  static CDBQ7Manager* RetainManager(ILocalizer* localizer = nullptr);

  // Opens a base from its structure file. options: 32 writable (else read-only), 2 also
  // opens the structure base at once. Errors: 1011 cannot open, 1001 not our file.
  CDBQ7Base* OpenBase(const std::string& structurePath, sLONG options, VError* outErr = nullptr);
  // Creates a new base (structure file) from a definition (or empty).
  CDBQ7Base* CreateBase(const std::string& structurePath, sLONG options, const DBQ7StructureDef* def = nullptr,
                        VError* outErr = nullptr);
  // The extra properties of a structure file, without opening it as a base (null when it
  // has none; outErr says why when it cannot be read).
  VValueBag* RetainExtraProperties(const VFile& structureFile, VError* outErr = nullptr);

  CDBQ7Context* NewContext(const VUUID* id = nullptr);
  // What a client request carries to name the engine context of a base context on the
  // server: 'Q7CX' and the 16 bytes of the context's ID (zeros without a context).
  VError WriteContextData(VStream* stream, const CDBQ7BaseContext* context) const;
  CDBQ7JournalTool* RetainJournalTool();

  void SetApplicationInterface(IDBQ7_ApplicationIntf* intf) { fApplication = intf; }
  IDBQ7_ApplicationIntf* GetApplicationInterface() const { return fApplication; }
  void SetPigmentInterface(IDBQ7_PigmentIntf* intf) { fPigment = intf; }
  IDBQ7_PigmentIntf* GetPigmentInterface() const { return fPigment; }

  // The program's makers of formulas and of arrays of values; each returns the one it
  // replaces (null: none). Registering null removes it.
  DBQ7LanguageExpressionCreator RegisterLanguageExpressionCreator(DBQ7LanguageExpressionCreator creator);
  DBQ7ArrayOfValuesCreator RegisterArrayOfValuesCreator(OsType signature, DBQ7ArrayOfValuesCreator creator);
  // A formula or array of values read from a stream through the registered maker (with one
  // reference); null with VE_DBQ7_INVALID_ARGUMENT when none is registered, or the maker's
  // error (VE_DBQ7_BAD_STREAM when it gives nothing without saying why).
  DBQ7LanguageExpression* CreateLanguageExpression(VStream* stream, CDBQ7BaseContext* context, VError* outErr = nullptr);
  DBQ7ArrayOfValues* CreateArrayOfValues(OsType signature, VStream* stream, VError* outErr = nullptr);

  // Cache size in bytes, applied to the connections opened afterwards.
  void SetCacheSize(sLONG8 bytes);
  sLONG8 GetCacheSize() const;
  // What the cache frees at once when it is full (kept for the cache information; SQLite
  // frees page by page).
  void SetMinimumToFree(sLONG8 bytes) { fMinimumToFree = bytes; }
  sLONG8 GetMinimumToFree() const { return fMinimumToFree; }

 private:
  CDBQ7Manager() = default;
  IDBQ7_ApplicationIntf* fApplication = nullptr;
  std::atomic<sLONG8> fMinimumToFree{0};
  IDBQ7_PigmentIntf* fPigment = nullptr;
  mutable std::mutex fCreatorsMutex;
  DBQ7LanguageExpressionCreator fExpressionCreator = nullptr;
  std::map<OsType, DBQ7ArrayOfValuesCreator> fArrayCreators;
};

}  // namespace vkit
