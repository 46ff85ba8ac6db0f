// The event log's lamp in status field 28: its pixels in the four states of the list.
#include <gtest/gtest.h>

#include <windows.h>

#include "graphics/farben.h"
#include "network/edflags.h"
#include "sim/event.h"
#include "views/eventlamp.h"
#include "views/statusbar.h"

namespace {

/** A 32-bit picture of the strip to paint into. */
class Strip {
 public:
  Strip() {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 800;
    // A negative height makes the bitmap top-down, so row 0 is the upper edge.
    bi.bmiHeader.biHeight = -80;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bm_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bm_);
  }
  ~Strip() {
    // A bitmap can't be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc_, old_);
    DeleteObject(bm_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  /** The pixel at (x, y) of field 28, as a system colour value. */
  COLORREF At(int x, int y) const {
    int fy = 0;
    // The field's origin is asked for on each read, so callers give positions relative to the
    // field and don't depend on where it lies in the strip.
    int fx = GetStatusField(28, &fy, nullptr, nullptr);
    return GetPixel(dc_, fx + x, fy + y);
  }

 private:
  HDC dc_;
  HBITMAP bm_;
  HGDIOBJ old_;
  void* bits_ = nullptr;
};

// Runs each test with an empty list and no indicator hook. The former hook returns only after the
// list is cleared again, so it hears nothing of the test's events.
class EventLampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = SetEventIndicatorHook(nullptr);
    ClearEventList();
    ResetEventReactions();
  }
  void TearDown() override {
    ClearEventList();
    SetEventIndicatorHook(old_);
    SetRunMode(1);
  }
  EventIndicatorFn old_ = nullptr;
};

// The order of the rows matters, as each state grows out of the one before: the event stored for
// EVLAMP_NEW is the one then marked as seen, and filling the list starts from it.
TEST_F(EventLampTest, PixelsOfTheFourStates) {
  struct Case {
    int state;
    int entry;
    bool rays;
  } cases[] = {{EVLAMP_EMPTY, 101, false}, {EVLAMP_NEW, 103, true}, {EVLAMP_SEEN, 102, false}, {EVLAMP_FULL, 104, true}};
  for (const Case& c : cases) {
    switch (c.state) {
      case EVLAMP_EMPTY: ClearEventList(); break;
      case EVLAMP_NEW: ASSERT_EQ(AddEvent(5, 1, 1, 0, 0, 0, 0, 0), EVA_STORED); break;
      case EVLAMP_SEEN: MarkEventListSeen(); break;
      // A failed ASSERT_EQ leaves the test, so an event that isn't stored can't keep the loop
      // running.
      case EVLAMP_FULL:
        while (GetEventCount() < EVENT_LIST_MAX) ASSERT_EQ(AddEvent(13, 1, 1, 0, 0, 0, 0, 0), EVA_STORED);
        MarkEventListSeen();  // full wins over seen
        break;
    }
    ASSERT_EQ(GetEventLampState(), c.state);
    // A new strip for each state keeps rays painted for EVLAMP_NEW from showing up under
    // EVLAMP_SEEN.
    Strip s;
    PaintEventLamp(s.dc());
    const COLORREF bg = GetFarbeTN(39), lamp = GetFarbeTN(c.entry);
    // With equal colours the checks below couldn't tell a lamp pixel from the background.
    ASSERT_NE(bg, lamp);
    // These pixels are the same in all four states apart from the lamp's colour. Neighbours pin
    // the outline: (2, 4) is background, (3, 4) is lamp.
    struct Px {
      int x, y;
      bool on;
    } px[] = {{0, 0, false},  {23, 15, false}, {3, 4, true},   {20, 4, true},  {2, 4, false},  {1, 7, true},
              {22, 8, true},  {2, 5, true},    {4, 7, true},   {19, 7, true},  {15, 13, true}, {16, 13, false},
              {9, 9, true},   {10, 9, false},  {11, 9, true},  {8, 10, true},  {9, 10, false}, {11, 11, true},
              {5, 10, true},  {18, 10, true},  {10, 12, false}};
    for (const Px& p : px)
      EXPECT_EQ(s.At(p.x, p.y), p.on ? lamp : bg) << "state " << c.state << " at " << p.x << "," << p.y;
    // The rays of a new or full list.
    for (const Px& p : {Px{2, 0, true}, Px{7, 2, true}, Px{13, 0, true}, Px{22, 0, true}, Px{17, 2, true}})
      EXPECT_EQ(s.At(p.x, p.y), c.rays ? lamp : bg) << "state " << c.state << " ray at " << p.x << "," << p.y;
  }
}

}  // namespace
