// Element labels: which kind answers for the element-label flags, with its text, offset and colours,
// and the cut of label texts by the length setting.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <tuple>

#include "network/netz.h"
#include "network/rp.h"
#include "network/sig.h"
#include "network/wei.h"
#include "platform/text.h"
#include "network/dispflags.h"
#include "views/elemlabel.h"

namespace {

const CellCode kSwitch = 48, kTrigger = 49 * 8, kRp = 192;

// Before each test the element tables are emptied and row 5 of level 0 gets a switch at x 4, a
// trigger at x 7 and an Rp point at x 9. Column 8 stays empty, so a query there must find nothing.
class ElemLabel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(NetzInit(), 0);
    NetzClear();
    WeiInit();
    WeiClear();
    ASSERT_EQ(SigInit(), 0);
    SigClear();
    ASSERT_EQ(RpInit(), 0);
    RpClear();
    // The display flags outlive a test, and the tests overwrite them through SetObjTxte, so
    // TearDown needs both values to put them back.
    saved_ = GetObjTxte(&savedLines_);
    SetNetz(4, 5, 0, kSwitch);  // switch type 12, number 12
    // The ninth argument is the number and the tenth the type; here both are 12.
    ASSERT_EQ(AddWei(4, 5, 0, 0, 4, 8, 1, 0, 12, 12, 0), 0);
    SetNetz(7, 5, 0, kTrigger);
    ASSERT_EQ(NewSigElem(7, 5, 0, 0, kTrigger), 0);
    SetNetz(9, 5, 0, kRp);  // an Rp point with empty lists
    ASSERT_TRUE(IsRpSym(kRp, nullptr, nullptr));
    ASSERT_EQ(SetRp(9, 5, 0, 0, 1, RP_ALL), 0);
  }
  void TearDown() override {
    SetObjTxte(saved_, savedLines_);
    RpClear();
    SigClear();
    WeiClear();
    NetzClear();
  }
  uint32_t saved_ = 0;
  int savedLines_ = 0;
};

std::wstring Letter(int typ) { return std::wstring(1, WeiTypChar(typ)); }

TEST_F(ElemLabel, RowsByFlags) {
  // Flag 0x100 asks for the type letter and 0x001 for the number of a switch; with both set
  // (0x101) the two are joined by a space.
  struct Case {
    int x;
    uint32_t flags;
    std::wstring text;  // empty: no label
    int yOffset, textColour, fillColour, frameColour;
  };
  const std::wstring type10 = GetText(5270), rp = GetText(5240);
  const Case cases[] = {
      {4, 0x101, Letter(12) + L" 12", 0, 159, 160, 212},
      {4, 0x001, L"12", 0, 159, 160, 212},
      {4, 0x100, Letter(12), 0, 159, 160, 212},
      {4, 0x40000, L"", 0, 0, 0, 0},       // a switch is no signal element
      {7, 0x40000, type10, 4, 161, 162, 217},
      {7, 0x4000, L"", 0, 0, 0, 0},  // names of other types only
      {9, 0x800, rp, 4, 195, 196, 203},  // found though its lists are empty
      {9, 0x400, L"", 0, 0, 0, 0},
      {8, 0x77F3F, L"", 0, 0, 0, 0},  // nothing stands there
  };
  for (const Case& c : cases) {
    // GetElemLabel isn't handed the flags, so each row has to set them before it asks.
    SetObjTxte(c.flags, 0);
    LabelRec l;
    int r = GetElemLabel(c.x, 5, 0, &l);
    SCOPED_TRACE(testing::Message() << "x " << c.x << " flags " << std::hex << c.flags);
    if (c.text.empty()) {
      EXPECT_EQ(r, 0);
      // A result of 0 must also leave LABEL_NONE in the record. The remaining fields go unchecked
      // then, which is why rows without a label carry zeros.
      EXPECT_EQ(l.xOffset, LABEL_NONE);
      continue;
    }
    ASSERT_EQ(r, 1);
    EXPECT_EQ(l.xOffset, 0);
    EXPECT_EQ(std::wstring(l.text), c.text);
    EXPECT_EQ(l.yOffset, c.yOffset);
    EXPECT_EQ(l.textColour, c.textColour);
    EXPECT_EQ(l.fillColour, c.fillColour);
    EXPECT_EQ(l.frameColour, c.frameColour);
  }
}

TEST_F(ElemLabel, OddColumnsSitLowerAndBoundsAreChecked) {
  SetNetz(5, 5, 0, kSwitch);
  // Number 5, type 1: flag 1 alone shows the number. The column is odd, so yOffset is 8, where the
  // switch in column 4 got 0.
  ASSERT_EQ(AddWei(5, 5, 0, 0, 4, 8, 1, 0, 5, 1, 0), 0);
  SetObjTxte(1, 0);
  LabelRec l;
  ASSERT_EQ(GetElemLabel(5, 5, 0, &l), 1);
  EXPECT_EQ(l.yOffset, 8);
  // Cell (4, 5) holds a switch on level 0, so the last two calls can fail only through z. The
  // record still holds the label just read, so the first refused call has to reset it.
  for (auto [x, y, z] : {std::tuple{-1, 5, 0}, {65536, 5, 0}, {4, 5, 1}, {4, 5, -5}}) {
    EXPECT_EQ(GetElemLabel(x, y, z, &l), 0);
    EXPECT_EQ(l.xOffset, LABEL_NONE);
  }
}

// The text has seven characters: 5 and 1 shorten it, 7 and 59 are long enough to keep it, and 0
// and 60 leave it whole too.
TEST(LabelCut, LengthSetting) {
  const struct {
    int length;
    const wchar_t* want;
  } cases[] = {{5, L"ABCDE"}, {0, L"ABCDEFG"}, {60, L"ABCDEFG"}, {7, L"ABCDEFG"}, {59, L"ABCDEFG"}, {1, L"A"}};
  for (const auto& c : cases) {
    // CutLabelText shortens the text in place, so each length starts from a newly filled record.
    LabelRec l = {};
    wcscpy(l.text, L"ABCDEFG");
    CutLabelText(&l, c.length);
    EXPECT_STREQ(l.text, c.want) << c.length;
  }
}

}  // namespace
