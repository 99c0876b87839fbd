/*
 * Pins down the float colour type and its 8-bit counterpart: conversion in both directions, HSV
 * conversion, arithmetic and interpolation. The 8-bit tests fix the rounding rule first and then
 * show that no byte value drifts on a round trip. The HSV tests compare against known colours
 * before checking that RGB to HSV and back restores the input.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Halves go up here, as 0.5 * 255 = 127.5 becomes 128. Out-of-range inputs clamp to 0 or 255, and
// NaN must give 0 because casting it to an integer is undefined.
TEST(ColorTest, Color32ConversionClampsAndRoundsToNearest) {
  const struct {
    float in;
    uint8_t out;
  } cases[] = {{0.0f, 0},   {1.0f, 255},        {0.5f, 128},        {-0.3f, 0},
               {1.7f, 255}, {1.4f / 255.0f, 1}, {1.6f / 255.0f, 2}, {254.4f / 255.0f, 254},
               {NAN, 0}};
  for (const auto& c : cases) {
    const Color32 c32(Color(c.in, c.in, c.in, c.in));
    EXPECT_EQ(c32, Color32(c.out, c.out, c.out, c.out)) << c.in;
  }
}

TEST(ColorTest, Color32RoundTripsThroughColor) {
  for (int v = 0; v < 256; ++v) {
    // The channels mostly hold different values, so a swapped pair would show up as well as a
    // rounding error.
    const Color32 c(static_cast<uint8_t>(v), 0, 255, static_cast<uint8_t>(255 - v));
    ASSERT_EQ(Color32(Color(c)), c);
  }
  EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
}

TEST(ColorTest, HsvConversionsRoundTrip) {
  EXPECT_EQ(Color::HSVToRGB(0, 1, 1), Color::red());
  EXPECT_EQ(Color::HSVToRGB(1, 1, 1), Color::red());  // hue wraps
  EXPECT_EQ(Color::HSVToRGB(0.5f, 0, 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
  const Color colors[] = {{0.2f, 0.4f, 0.6f, 1},
                          {0.9f, 0.1f, 0.3f, 1},
                          {0.5f, 0.5f, 0.1f, 1},
                          Color::magenta(),
                          Color::gray()};
  for (const Color& c : colors) {
    float h, s, v;
    Color::RGBToHSV(c, h, s, v);
    // Hue lies in the half-open range [0, 1), even for gray, which has no hue of its own. Red must
    // therefore read as 0 and not 1.
    EXPECT_GE(h, 0.0f);
    EXPECT_LT(h, 1.0f);
    const Color back = Color::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.r, c.r, 1e-5f) << c;
    EXPECT_NEAR(back.g, c.g, 1e-5f) << c;
    EXPECT_NEAR(back.b, c.b, 1e-5f) << c;
  }
  float h, s, v;
  Color::RGBToHSV(Color::cyan(), h, s, v);
  EXPECT_FLOAT_EQ(h, 0.5f);
}

TEST(ColorTest, ArithmeticLerpAndGrayscale) {
  const Color a(0.2f, 0.4f, 0.6f, 1);
  EXPECT_EQ(a * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f));
  // Lerp clamps t, so 2 acts as 1 and yields the end colour.
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
  EXPECT_EQ(Color::Lerp(Color::clear(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
  EXPECT_EQ(Color::grey(), Color::gray());
  EXPECT_EQ(Color(), Color::clear());
}

}  // namespace
}  // namespace engine
