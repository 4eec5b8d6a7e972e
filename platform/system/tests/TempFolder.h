// A fresh folder for one test, removed at its end.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

struct TempFolder {
  std::filesystem::path fPath;
  TempFolder() {
    fPath = std::filesystem::temp_directory_path() /
            ("q7_system_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(fPath);
    std::filesystem::create_directories(fPath);
  }
  ~TempFolder() { std::filesystem::remove_all(fPath); }
};
