#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "language/values/forms/Extended80.h"

namespace q7 {
namespace {

// The x87 80-bit value of the CPU (significand first, then sign and exponent) in our
// word order: the sign and exponent word, then the significand's words, most significant first.
void FromX87(long double v, uint8_t* out) {
  uint8_t raw[16] = {};
  std::memcpy(raw, &v, 10);
  std::memcpy(out, raw + 8, 2);
  for (int i = 0; i < 4; ++i) std::memcpy(out + 2 + 2 * i, raw + 6 - 2 * i, 2);
}

TEST(Extended80, MatchesTheCPUsExtendedFormat) {
  uint8_t ours[10], cpu[10];
  Convert8To10(1.0, ours);
  const uint8_t one[10] = {0xFF, 0x3F, 0x00, 0x80, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(ours, one, 10), 0);

  std::mt19937_64 random(7);
  std::vector<double> values = {0.0, -0.0, 1.5, -2.0, 1e308, -1e-308, 4.9e-324, 2.2250738585072014e-308,
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, 8);
    if (!std::isnan(d)) values.push_back(d);
  }
  for (double d : values) {
    Convert8To10(d, ours);
    FromX87(static_cast<long double>(d), cpu);
    ASSERT_EQ(std::memcmp(ours, cpu, 10), 0) << d;
    double back = Convert10To8(ours);
    ASSERT_EQ(std::memcmp(&back, &d, 8), 0) << d;
  }
  Convert8To10(std::nan(""), ours);
  EXPECT_TRUE(std::isnan(Convert10To8(ours)));
}

TEST(Extended80, NarrowingRoundsAsTheCPUDoes) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 50000; ++i) {
    // Random 80-bit values across the whole exponent range, normalised.
    uint64_t significand = random() | (uint64_t(1) << 63);
    uint16_t head = uint16_t(random());
    if ((head & 0x7FFF) == 0x7FFF) continue;
    if ((head & 0x7FFF) == 0) significand &= ~(uint64_t(1) << 63);
    uint8_t raw[16] = {};
    std::memcpy(raw, &significand, 8);
    std::memcpy(raw + 8, &head, 2);
    long double ld;
    std::memcpy(&ld, raw, 10);
    uint8_t ours[10];
    FromX87(ld, ours);
    double expected = static_cast<double>(ld);
    double got = Convert10To8(ours);
    ASSERT_EQ(std::memcmp(&got, &expected, 8), 0) << i;
  }
}

}  // namespace
}  // namespace q7
