// The random-use driver's check of a layout opened and saved again at once, on files the program saves.
#include <gtest/gtest.h>

#include "bench/resave_check.h"
#include "files/netfile_fix.h"

namespace {

class ResaveCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    NewLayout();
    PutBackground(folder_, L"plan.bmp");
  }
  void TearDown() override { NewLayout(); }

  /** Saves the layout in hand as name; the records of the file. */
  std::vector<uint8_t> Save(const wchar_t* name) {
    SetCurNetFileName(name);
    EXPECT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
    return LayoutRecords(folder_.Path(name));
  }

  LayoutsFolder folder_;
};

// A layout saved after its trains' vehicle set was removed, opened (which loads that set for the trains' vehicles)
// and saved again at once: the two files differ in the vehicle-set list alone, which the check takes; with or
// without a layout password before the trains. Every other difference stays one.
TEST_F(ResaveCheck, TakesTheSetListGrownByTheTrainsSetsAndNothingElse) {
  for (bool password : {true, false}) {
    SCOPED_TRACE(password ? "with a password" : "without");
    NewLayout();
    BuildRichLayout();
    if (!password) SetNetPwFlag(0);
    ASSERT_EQ(UnloadFzgSatz(kRichFzg, 0), 0);  // as the vehicle sets dialog removes it
    const std::vector<uint8_t> removed = Save(L"removed.nt3");
    NewLayout();
    ASSERT_EQ(DoLoadNetFile(L"removed.nt3", 0, nullptr, nullptr), 0);
    ASSERT_EQ(IsFzgSatzLoaded(kRichFzg), 1);
    const std::vector<uint8_t> resaved = Save(L"resaved.nt3");
    ASSERT_FALSE(removed.empty());
    ASSERT_NE(resaved, removed);
    size_t at = 0;
    EXPECT_EQ(CompareResaved(removed, resaved, &at), RESAVE_SETS_LOADED);
    EXPECT_EQ(CompareResaved(removed, removed, nullptr), RESAVE_EQUAL);

    // at: the list's count, 0 -> 1; the set's id follows it.
    ASSERT_LE(at + 8, resaved.size());
    std::vector<uint8_t> otherSet = resaved, after = resaved, before = resaved;
    otherSet[at + 5] ^= 0x01;  // a set no train names
    after.back() ^= 0x01;      // and a difference behind the list
    before[at - 10] ^= 0x01;   // or before it
    const struct {
      const char* what;
      const std::vector<uint8_t>& was;
      const std::vector<uint8_t>& now;
    } changed[] = {
        {"the list shrunk", resaved, removed},
        {"grown by a set no train names", removed, otherSet},
        {"another difference behind the list", removed, after},
        {"another difference before the list", removed, before},
    };
    for (const auto& c : changed) EXPECT_EQ(CompareResaved(c.was, c.now, nullptr), RESAVE_CHANGED) << c.what;
  }
}

}  // namespace
