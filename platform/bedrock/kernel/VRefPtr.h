// Holds one reference to a reference-counted object for a scope.
#pragma once

#include <utility>

namespace vkit {

template <class T>
class VRefPtr {
 public:
  VRefPtr() = default;
  // Takes an extra reference on obj.
  explicit VRefPtr(T* obj) : fObj(obj) {
    if (fObj) fObj->Retain();
  }
  // Adopts a reference the caller already holds (from a Retain... call).
  VRefPtr(T* obj, bool /*adopt*/) : fObj(obj) {}
  VRefPtr(const VRefPtr& o) : VRefPtr(o.fObj) {}
  VRefPtr(VRefPtr&& o) noexcept : fObj(std::exchange(o.fObj, nullptr)) {}
  template <class U>
  VRefPtr(const VRefPtr<U>& o) : VRefPtr(o.Get()) {}
  ~VRefPtr() {
    if (fObj) fObj->Release();
  }
  VRefPtr& operator=(VRefPtr o) noexcept {
    std::swap(fObj, o.fObj);
    return *this;
  }

  // Replaces the held object by obj, taking a reference on it.
  void Set(T* obj) { *this = VRefPtr(obj); }
  // Replaces the held object by obj, adopting the caller's reference.
  void Adopt(T* obj) { *this = VRefPtr(obj, true); }
  // Gives up the held reference to the caller.
  T* Forget() { return std::exchange(fObj, nullptr); }
  void Clear() { *this = VRefPtr(); }

  T* Get() const { return fObj; }
  T* operator->() const { return fObj; }
  T& operator*() const { return *fObj; }
  explicit operator bool() const { return fObj != nullptr; }
  bool operator==(const VRefPtr& o) const { return fObj == o.fObj; }

 private:
  T* fObj = nullptr;
};

template <class T>
VRefPtr<T> AdoptRef(T* obj) {
  return VRefPtr<T>(obj, true);
}

}  // namespace vkit
