// Pixel values: symbolic colours, the combination rule, the shade, the day/night transform and the
// run-coded pixel words.
#include <gtest/gtest.h>

#include <vector>

#include "network/dispflags.h"
#include "graphics/farben.h"
#include "platform/numtime.h"
#include "views/pixcolor.h"

namespace {

const PixColor kColour = 0x00C86432;  // red 200, green 100, blue 50

TEST(PixColor, CombinationRule) {
  SetFwH2O(0);
  static const struct {
    PixColor dest, v;
    int clearClass;
    PixColor want;
  } kCases[] = {
      {PIX_TRANSPARENT, PIX_SHADE, 0, PIX_SHADE},           // shade over nothing
      {kColour, PIX_SHADE, 0, kColour | 0x80000000},        // shade keeps the colour, marks it
      {kColour, 0x70123456, 0, 0x70123456},                 // opaque: stored with its class
      {kColour, 0x70123456, 1, 0x00123456},                 // ... or without it
      {kColour, PIX_TRANSPARENT, 0, kColour},               // transparent changes nothing
      {kColour, PIX_NONE, 0, kColour},                      // nor does "no colour"
      {kColour, PIX_SYMBOLIC + 16, 0, kColour},             // symbolic colour switched off
      {PIX_TRANSPARENT, PIX_SYMBOLIC + 1, 0, GetFarbe(82)}, // a symbolic colour resolved
  };
  for (const auto& c : kCases) {
    PixColor d = c.dest;
    PutTilePixel(&d, c.v, 1, c.clearClass);
    EXPECT_EQ(d, c.want) << std::hex << c.dest << " <- " << c.v;
  }
  SetFwH2O(1);
  PixColor d = kColour;
  PutTilePixel(&d, PIX_SYMBOLIC + 16, 1, 0);
  EXPECT_EQ(d, GetFarbe(85));
  SetFwH2O(0);
  EXPECT_EQ(ResolveColor(PIX_SYMBOLIC, 1), GetFarbe(131));
  EXPECT_EQ(ResolveColor(PIX_SYMBOLIC, 0), GetFarbe(177));
  EXPECT_EQ(ResolveColor(PIX_SYMBOLIC + 4, 1), GetFarbe(74));
  EXPECT_EQ(ResolveColor(PIX_SYMBOLIC + 11, 1), GetFarbe(81));
  SetShowTxte(0);
  EXPECT_EQ(ResolveColor(PIX_SYMBOLIC + 22, 1), PIX_NONE);
  SetShowTxte(1);
  EXPECT_EQ(ResolveColor(PIX_SYMBOLIC + 22, 1), GetFarbe(105));
  SetFwH2O(1);  // the default
}

TEST(PixColor, ShadeResolution) {
  EXPECT_EQ(ResolveShade(PIX_SHADE), 0u);  // shade over nothing is black
  EXPECT_EQ(ResolveShade(kColour | 0x80000000), 0x0082320Fu);
  EXPECT_EQ(ResolveShade(0x80102010), 0u);  // components held at 0
  EXPECT_EQ(ResolveShade(PIX_TRANSPARENT), 0u);
  EXPECT_EQ(ResolveShade(kColour), kColour);
}

TEST(PixColor, RandomColoursRepeatForOneSeed) {
  SetSchotter(1);
  auto draw = [] {
    RandLcg(-1234);
    std::vector<PixColor> v;
    for (int n = 17; n <= 21; n++)
      for (int k = 0; k < 8; k++) v.push_back(ResolveColor(PIX_SYMBOLIC + n, 1));
    return v;
  };
  std::vector<PixColor> a = draw(), b = draw();
  EXPECT_EQ(a, b);
  for (PixColor p : a) EXPECT_EQ(p & 0x80000000u, 0u);
  SetSchotter(0);
  EXPECT_EQ(ResolveColor(PIX_SYMBOLIC + 17, 1), PIX_NONE);
  EXPECT_EQ(ResolveColor(PIX_SYMBOLIC + 18, 1), PIX_NONE);
  PixColor brown = ResolveColor(PIX_SYMBOLIC + 21, 1);
  EXPECT_EQ(brown >> 16, 168u);
  EXPECT_GE((brown >> 8) & 0xFF, 121u);
  EXPECT_LE((brown >> 8) & 0xFF, 151u);
  SetSchotter(1);  // the default
}

TEST(PixColor, DayNight) {
  const PixColor ordinary = 0x12C86432;  // class 1, red 200, green 100, blue 50; grey (350 / 8) = 43
  static const struct {
    PixColor v;
    int flags, m, d;
    PixColor want;
  } kCases[] = {
      {ordinary, 0, 0, 0, 0x00C86432},                // no transform: class dropped
      {ordinary | 0x80000000, 8, 0, 0, 0x80C86432},   // lights only: not a light, bit 31 kept
      {0x52123456, 8, 0, 0, 0x00DFF1FF},              // light index 2
      {0x57123456, 8, 0, 0, 0x00000000},              // light index 7: black
      {0x60123456, 16, 0, 0, 0x00B09000},             // window light group 0
      {0x64123456, 16, 0, 0, 0x00A0AC9C},             // group 0, other kind
      {0x63123456, 127, 0, 0, 0x00131313},            // group 3 never lights: grey as any value
      {0x40123456, 1, 0, 0, 0x00123456},              // class 4 is never transformed
      {ordinary, 1, 0, 0, 0x122B2B2B},                // grey keeps the whole top byte
      {ordinary, 2, 0, 60, 0x122B2B2B},               // dawn at its start: grey
      {ordinary, 2, 30, 60, 0x1279472E},              // half way
      {ordinary, 2, 60, 60, ordinary},                // at its end: the colour
      {ordinary, 4, 0, 60, ordinary},                 // dusk at its start: the colour
      {ordinary, 4, 60, 60, 0x122B2B2B},              // at its end: grey
      {ordinary, 4, 10, 0, 0x122B2B2B},               // a phase of no length is at its end
      {ordinary, 2, 90, 60, ordinary},                // minutes beyond the phase held to it
  };
  for (const auto& c : kCases)
    EXPECT_EQ(DayNightColor(c.v, c.flags, c.m, c.d), c.want)
        << std::hex << c.v << " flags " << std::dec << c.flags << " m " << c.m << " d " << c.d;
}

TEST(PixColor, UnpackPixels) {
  const uint32_t A = 0x00112233, B = 0x00445566;
  static const struct {
    std::vector<uint32_t> src;
    std::vector<PixColor> want;
  } kCases[] = {
      {{0xC0000002, A, B}, {A, A, A, A, B}},                    // pattern of one, 2 + 2 times
      {{0xC0000102, A, B}, {A, B, A, B, A, B, A, B}},           // pattern of two
      {{0xC0010001, A}, {PIX_NONE, PIX_NONE, PIX_NONE, A}},     // "no colour" run
      {{0xC0040500, A}, {PIX_SYMBOLIC + 5, PIX_SYMBOLIC + 5, A}},  // symbolic colour run
      {{A, B, A}, {A, B, A}},                                   // literals
      {{0xC0000700, 1, 2, 3, 4, A}, {1, 2, 3, 4, 1, 2, 3, 4, A}},  // a pattern of at most four
  };
  for (const auto& c : kCases) {
    std::vector<PixColor> out(c.want.size(), 0xDEADBEEF);
    EXPECT_EQ(UnpackPixels(out.data(), (int)out.size(), c.src.data()), (int)out.size());
    EXPECT_EQ(out, c.want);
  }
  PixColor one;
  EXPECT_EQ(UnpackPixels(nullptr, 1, &A), -1);
  EXPECT_EQ(UnpackPixels(&one, 1, nullptr), -1);
}

}  // namespace
