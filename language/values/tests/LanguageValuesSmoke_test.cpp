#include <gtest/gtest.h>

// The library links and its tests run; real tests live beside this file.
TEST(LanguageValues, Links) { SUCCEED(); }
