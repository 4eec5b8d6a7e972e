// A component library for the tests: provides 'Tst1' (any group) and 'Tst2' (group 'GRP2').
#include "platform/components/ComponentEntry.h"

namespace {

class TestComponent : public vkit::CComponent {
 public:
  explicit TestComponent(uint32_t inType) : fType(inType) {}
  vkit::OsType GetComponentType() const override { return fType; }

 private:
  uint32_t fType;
};

vkit::CComponent* CreateTestComponent(vkit::OsType inType, vkit::OsType) { return new TestComponent(inType); }

}  // namespace

extern "C" __attribute__((visibility("default"))) int q7_component_main(const Q7ComponentHost* inHost) {
  if (!inHost || inHost->fVersion < kQ7ComponentHostVersion) return 1;
  if (inHost->fRegisterCreator(vkit::FourCC("Tst1"), 0, &CreateTestComponent) != 0) return 2;
  if (inHost->fRegisterCreator(vkit::FourCC("Tst2"), vkit::FourCC("GRP2"), &CreateTestComponent) != 0) return 3;
  return 0;
}
