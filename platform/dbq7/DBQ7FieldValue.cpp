#include "platform/dbq7/DBQ7FieldValue.h"

#include <algorithm>

#include "platform/dbq7/DBQ7Connection.h"

namespace vkit {

int DBQ7CompareValues(const DBQ7FieldValue& a, const DBQ7FieldValue& b) {
  using S = DBQ7FieldValue::Storage;
  auto rank = [](S s) { return s == S::kNull ? 0 : (s == S::kInteger || s == S::kReal) ? 1 : s == S::kText ? 2 : 3; };
  int ra = rank(a.GetStorage()), rb = rank(b.GetStorage());
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 0: return 0;
    case 1:
      if (a.GetStorage() == S::kInteger && b.GetStorage() == S::kInteger)
        return a.GetInteger() < b.GetInteger() ? -1 : a.GetInteger() > b.GetInteger();
      return a.GetReal() < b.GetReal() ? -1 : a.GetReal() > b.GetReal();
    case 2:
      return DBQ7CompareText(a.GetText().GetCPointer(), a.GetText().GetLength(), b.GetText().GetCPointer(),
                             b.GetText().GetLength());
    default: {
      const auto& x = a.GetBytes();
      const auto& y = b.GetBytes();
      return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end()) ? -1 : (x == y ? 0 : 1);
    }
  }
}

}  // namespace vkit
