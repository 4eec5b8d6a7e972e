// Tests: changes the settings stored in a closed structure file ('DBSt' 0).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "database/CPseudoResManager.h"
#include "database/VDBSettingsDelegate.h"
#include "database/resources/CPseudoResDBQ7.h"

namespace q7::test {

inline void EditStructureSettings(const std::string& structure, const std::function<void(vkit::VValueBag*)>& edit) {
  CPseudoResManager manager;
  std::unique_ptr<CPseudoResDBQ7> container = manager.OpenDBQ7(structure, nullptr, false);
  ASSERT_TRUE(container);
  vkit::VValueBagPtr settings = vkit::AdoptRef(new vkit::VValueBag());
  ASSERT_TRUE(VDBSettingsDelegate::ReadPreferences(container.get(), *settings));
  edit(settings.Get());
  ASSERT_TRUE(VDBSettingsDelegate::WritePreferences(container.get(), *settings));
  container->Close(true);
}

}  // namespace q7::test
