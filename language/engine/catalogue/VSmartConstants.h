// The smart constants of commands' parameters, read from "smart constants.xml": for a
// command, a parameter position and optionally the theme and constant of the previous
// parameter, the list of constants the method editor proposes.
//   <command topic="N"><param position="P" [previoustheme="T" previousconstant="C"]
//     [type="table" | theme="K"]><item theme="K" constant="I"/>...</param></command>
#pragma once

#include <map>

#include "language/engine/catalogue/VMapConstantContent.h"

namespace q7 {

class VSmartConstants {
 public:
  // The index of a file (POSIX path), or null when it is missing or not well-formed.
  static VSmartConstants* CreateFromFile(const vkit::VString& path);
  static VSmartConstants* CreateFromText(const vkit::VString& xml);

  static uint64_t MakeKey(vkit::sLONG command, vkit::sLONG position, vkit::sLONG previousTheme,
                          vkit::sLONG previousConstant);
  // The list as text; out is left untouched when neither the exact key nor the key
  // without previous values is known.
  void GetConstants(vkit::sLONG command, vkit::sLONG position, vkit::sLONG previousTheme,
                    vkit::sLONG previousConstant, vkit::VString& out, const TableNamesProvider& tables = {}) const;
  // Keeps the first list of a key.
  void Insert(uint64_t key, VMapConstantContent list) { fMap.emplace(key, std::move(list)); }
  size_t GetCount() const { return fMap.size(); }

 private:
  // Lists fill their entries from their theme on first use.
  mutable std::map<uint64_t, VMapConstantContent> fMap;
};

}  // namespace q7
