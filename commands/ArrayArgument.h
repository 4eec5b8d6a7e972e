// The array a command argument designates, reached so that the command can read or
// change it. A whole variable is worked on where it is stored (no copy of its elements,
// which keeps appends and sorts of large arrays linear); anything else a data source
// reaches (a parameter, an element of a two-dimensional array, what a pointer designates)
// is read as a copy and stored back after the change.
#pragma once

#include "language/engine/arguments/ArgumentAccess.h"
#include "language/values/arrays/VarDef.h"

namespace q7 {

class VArrayArgument {
 public:
  // Argument n (from 1) of the call.
  VArrayArgument(runtimeq7Link* link, sLONG n);
  // What a data source designates.
  VArrayArgument(runtimeq7Link* link, vkit::VRefPtr<VDataSource> source);
  ~VArrayArgument();
  VArrayArgument(const VArrayArgument&) = delete;
  VArrayArgument& operator=(const VArrayArgument&) = delete;

  // Something assignable or readable is designated.
  bool IsReachable() const { return fInPlace || fSource; }
  // The value now designated, to read or change in place; null when there is none (an
  // undefined variable, nothing designated, or a read that failed: see GetReadError).
  champvar* GetCell();
  // The current value is an array (of any kind).
  bool IsArray();
  int GetReadError() const { return fReadError; }
  // Makes a change made through GetCell() the designated value's: 0 or a data-source error.
  int CommitChange();
  // Replaces the designated value by value, whose contents are taken over whatever the
  // outcome: 0 or a data-source error.
  int Replace(champvar& value);

 private:
  void _Read();
  void _Stamp();

  runtimeq7Link* fLink;
  VDBLanguageContext* fContext = nullptr;
  // A whole variable.
  bool fInPlace = false;
  vardef fVariable;
  uint32_t fOwner = 0;
  // Anything else: its data source and the copy read through it.
  vkit::VRefPtr<VDataSource> fSource;
  champvar fCopy;
  bool fRead = false;
  int fReadError = 0;
};

}  // namespace q7
