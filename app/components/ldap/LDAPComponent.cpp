// The 'LDAP' component, as a library of the program's components folder. The program does
// not start without it. It holds no directory client yet: the LDAP commands will give it
// its operations; for now it only answers its type.
#include "platform/components/ComponentEntry.h"

namespace {

class LDAPComponent : public vkit::CComponent {
 public:
  vkit::OsType GetComponentType() const override { return vkit::FourCC("LDAP"); }
};

vkit::CComponent* CreateLDAPComponent(vkit::OsType, vkit::OsType) { return new LDAPComponent(); }

}  // namespace

extern "C" __attribute__((visibility("default"))) int q7_component_main(const Q7ComponentHost* inHost) {
  if (!inHost || inHost->fVersion < kQ7ComponentHostVersion) return 1;
  return inHost->fRegisterCreator(vkit::FourCC("LDAP"), 0, &CreateLDAPComponent) == 0 ? 0 : 2;
}
