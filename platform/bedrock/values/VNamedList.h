// An insertion-ordered list of (name, item) pairs with unique names, as the value bag
// keeps its attributes and its elements. Small lists are searched in place; past a few
// entries a hash index is kept, so that large bags read from a stream stay linear.
// Only the changing operations touch the index: concurrent readers are safe.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/bedrock/text/VString.h"

namespace vkit {

template <class T>
class VNamedList {
 public:
  using Entry = std::pair<VString, T>;

  size_t size() const { return fEntries.size(); }
  bool empty() const { return fEntries.empty(); }
  Entry& operator[](size_t i) { return fEntries[i]; }
  const Entry& operator[](size_t i) const { return fEntries[i]; }
  auto begin() const { return fEntries.begin(); }
  auto end() const { return fEntries.end(); }
  auto begin() { return fEntries.begin(); }
  auto end() { return fEntries.end(); }

  // Index of the entry with that name, or -1.
  ptrdiff_t Find(const VString& name) const {
    if (fEntries.size() <= kLinearLimit) {
      for (size_t i = 0; i < fEntries.size(); ++i)
        if (fEntries[i].first.EqualToStringRaw(name)) return ptrdiff_t(i);
      return -1;
    }
    auto it = fIndex.find(name);
    return it == fIndex.end() ? -1 : ptrdiff_t(it->second);
  }
  T* Get(const VString& name) {
    ptrdiff_t i = Find(name);
    return i < 0 ? nullptr : &fEntries[size_t(i)].second;
  }
  const T* Get(const VString& name) const {
    ptrdiff_t i = Find(name);
    return i < 0 ? nullptr : &fEntries[size_t(i)].second;
  }

  // Appends an entry whose name the caller knows to be absent.
  T& Append(const VString& name, T&& item) {
    fEntries.emplace_back(name, std::move(item));
    if (fEntries.size() > kLinearLimit) {
      if (fIndex.empty())
        _BuildIndex();
      else
        fIndex.emplace(fEntries.back().first, fEntries.size() - 1);
    }
    return fEntries.back().second;
  }
  void Erase(size_t i) {
    fEntries.erase(fEntries.begin() + ptrdiff_t(i));
    fIndex.clear();
    if (fEntries.size() > kLinearLimit) _BuildIndex();
  }
  void Clear() {
    fEntries.clear();
    fIndex.clear();
  }
  void Swap(VNamedList& o) noexcept {
    fEntries.swap(o.fEntries);
    fIndex.swap(o.fIndex);
  }

 private:
  static constexpr size_t kLinearLimit = 12;

  void _BuildIndex() {
    fIndex.clear();
    fIndex.reserve(fEntries.size());
    for (size_t i = 0; i < fEntries.size(); ++i) fIndex.emplace(fEntries[i].first, i);
  }

  std::vector<Entry> fEntries;
  std::unordered_map<VString, size_t, VStringHash> fIndex;
};

}  // namespace vkit
