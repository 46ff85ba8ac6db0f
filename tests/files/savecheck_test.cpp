// The save's check of the records in memory: a record the loader would refuse, or a value the file's
// narrower field would cut, leaves the old file as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "files/netfile_fix.h"
#include "graphics/fzg.h"
#include "objects/tpint.h"
#include "support/boxprobe.h"

namespace {

class SaveCheck : public ::testing::Test {
 protected:
  void SetUp() override { NewLayout(); }
  void TearDown() override { NewLayout(); }

  /** The rich layout saved as good.nt3, its bytes kept. */
  void SaveGood() {
    BuildRichLayout();
    PutBackground(folder_, L"plan.bmp");  // its background, so its loads show no box
    SetCurNetFileName(L"good.nt3");
    ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
    good_ = folder_.Get(L"good.nt3");
    ASSERT_FALSE(good_.empty());
  }

  LayoutsFolder folder_;
  Bytes good_;
};

/** Sets a field to a value for the test and gives back the undo. */
template <class T, class V>
std::function<void()> Force(T* field, V value) {
  const T old = *field;
  *field = (T)value;
  return [field, old] { *field = old; };
}

tpint::TpRec* RichTp() { return tpint::FindTpByNr(GetTpNr(30400, 31000, 0)); }

struct Case {
  const char* what;
  const wchar_t* mod;  // the module the message names
  std::function<std::function<void()>()> force;
};

const Case kCases[] = {
    {"Rp point of type 33", L"RP", [] { return Force(&FindRp(30600, 31000, 0)->type, 33); }},
    {"Rp directions above 8 bits", L"RP", [] { return Force(&FindRp(30601, 31000, 0)->dirs, 0x101u); }},
    {"switch direction word above 0xFFFF", L"WEI", [] { return Force(&FirstWei()->Ri1, FirstWei()->Ri1 | 0x10000u); }},
    {"Tp schedule longer than a week's slots", L"TP",
     [] {
       tpint::TpRec* t = RichTp();
       const std::vector<unsigned char> old = t->sched;
       t->sched.assign(TP_SCHED_MAX + 1, 0);
       return std::function<void()>([t, old] { t->sched = old; });
     }},
    {"Tp waiting train on line 0x10000", L"TP", [] { return Force(&RichTp()->pos[0].zug.line, 0x10000u); }},
    {"signal element name of 21 characters", L"SIG",
     [] {
       SigElemRec* e = FirstSigElem();
       const std::wstring old = e->name;
       wcscpy(e->name, L"abcdefghijklmnopqrstu");
       return std::function<void()>([e, old] { wcscpy(e->name, old.c_str()); });
     }},
    {"cell under a train written as a train marker", L"NETZ",
     [] {
       StampZugMarks(1);  // the trains stand on the raster as in a running layout
       auto undo = Force(&ZugCells(GetZugList())[0].saved, CC_ZUG_FIRST);
       return std::function<void()>([undo] {
         undo();
         UnstampZugMarks();
       });
     }},
    {"train whose cells the raster would write empty", L"ZUG",
     [] {
       StampZugMarks(1);
       NetzSetZugCellHook(nullptr);  // the raster's lookup of the code under a marker finds no train
       return std::function<void()>([] {
         NetzSetZugCellHook(GetZugCellCode);
         UnstampZugMarks();
       });
     }},
    {"train vehicle 300 long", L"ZUG", [] { return Force(&GetZugList()->vehicles[0].length, 300u); }},
    {"log point list without the flag that writes it", L"LOG",
     [] { return Force(&FindLog(30800, 31002, -1)->flags, FindLog(30800, 31002, -1)->flags & ~(uint32_t)LOGF_EXEMPT); }},
};

}  // namespace

TEST_F(SaveCheck, ARefusedRecordKeepsTheOldFileAndNamesTheRecord) {
  SaveGood();
  const size_t files = folder_.Names().size();
  for (const Case& c : kCases) {
    auto undo = c.force();
    wchar_t failed[FILE_PATH_MAX] = L"";
    EXPECT_EQ(DoSaveNetFile(DIR_LAYOUTS, failed, nullptr), 9) << c.what;
    EXPECT_EQ(std::wstring(failed).rfind(std::wstring(c.mod) + L" ", 0), 0u) << c.what << ": " << failed;
    EXPECT_EQ(folder_.Get(L"good.nt3"), good_) << c.what;
    EXPECT_EQ(folder_.Names().size(), files) << c.what << ": no temporary file left";
    undo();
  }
  // With every record sound again the layout saves to the same bytes, and loads.
  ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
  EXPECT_EQ(folder_.Get(L"good.nt3"), good_);
  ASSERT_EQ(DoLoadNetFile(L"good.nt3", 0, nullptr, nullptr), 0);
  ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
  EXPECT_EQ(folder_.Get(L"good.nt3"), good_);
}

TEST_F(SaveCheck, TheSaveCommandShowsTheMessageAndStaysModified) {
  SaveGood();
  auto undo = kCases[2].force();
  SetModified();
  {
    BoxWatcher boxes(IDOK);
    EXPECT_EQ(SaveNetFile(DIR_LAYOUTS), 1);
    auto seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].title.find(L"250"), std::wstring::npos);
    EXPECT_EQ(seen[0].text.rfind(std::wstring(GetText(11124)) + L": \"WEI ", 0), 0u) << seen[0].text;
  }
  EXPECT_EQ(IsModified(), 1);
  EXPECT_EQ(folder_.Get(L"good.nt3"), good_);
  undo();
  EXPECT_EQ(SaveNetFile(DIR_LAYOUTS), 0);
  EXPECT_EQ(IsModified(), 0);
}

// A layout in hand whose safety copy would not read back bars no file: asked (naming the record), the user may open one
// without a way back. No leaves the layout in hand untouched; yes opens a good file, and a file that then fails to
// load leaves a new layout in place of a partly read one.
TEST_F(SaveCheck, ALayoutInHandThatCannotBeKeptAsksBeforeAnotherFileOpens) {
  SaveGood();
  Bytes damaged = good_;
  damaged.resize(good_.size() - 40);  // cut inside the chunks after the header
  folder_.Put(L"cut.nt3", damaged);
  struct Step {
    const char* what;
    int answer;
    const wchar_t* file;
    int result;
  };
  const Step kSteps[] = {
      {"no", IDNO, L"good.nt3", 7},
      {"yes, a good file", IDYES, L"good.nt3", 0},
      {"yes, a file that fails", IDYES, L"cut.nt3", -1},
  };
  for (const Step& st : kSteps) {
    SCOPED_TRACE(st.what);
    NewLayout();
    BuildRichLayout();
    SetCurNetFileName(L"inhand.nt3");
    auto undo = kCases[0].force();
    int rc;
    std::vector<BoxSeen> seen;
    {
      const ShippedLibrary lib(st.result < 0);  // the good file's vehicles are in the tests' own library
      BoxWatcher boxes(st.answer);
      rc = DoLoadNetFile(st.file, 0, nullptr, nullptr);
      seen = boxes.Seen();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].title.find(L"252"), std::wstring::npos);
    EXPECT_EQ(seen[0].text.rfind(std::wstring(GetText(11139)) + L": \"RP ", 0), 0u) << seen[0].text;
    EXPECT_NE(seen[0].text.find(GetText(11141)), std::wstring::npos);
    if (st.result >= 0) EXPECT_EQ(rc, st.result);
    if (st.answer == IDNO) {
      EXPECT_EQ(FindRp(30600, 31000, 0)->type, 33);  // the layout in hand is untouched
      EXPECT_EQ(GetNetz(30007, 31001, -2), 0x0107);
      EXPECT_STREQ(GetCurNetFileName(), L"inhand.nt3");
      undo();
    } else if (st.result == 0) {
      EXPECT_EQ(LayoutBytes(folder_), FromMark(good_));
      EXPECT_STREQ(GetCurNetFileName(), L"good.nt3");
    } else {
      EXPECT_GE(rc, 11);
      EXPECT_EQ(FindRp(30600, 31000, 0), nullptr);  // nothing of either layout is left half read
      EXPECT_NE(GetNetz(30007, 31001, -2), 0x0107);
      EXPECT_EQ(NetFileUnnamedFlag(), 1);
      EXPECT_EQ(IsModified(), 0);
      EXPECT_EQ(IsFzgSatzLoaded(40321u << 4), 1);  // a new layout's default vehicle sets, as New loads them
    }
  }
}

// The trains' display is a matter of drawing: a save with it off writes the track under every train.
TEST_F(SaveCheck, WithTheTrainsNotDrawnTheSaveKeepsTheTrackUnderThem) {
  BuildRichLayout();
  PutBackground(folder_, L"plan.bmp");  // its background, so its load shows no box
  StampZugMarks(1);  // the trains stand on the raster as in a running layout
  SetCurNetFileName(L"shown.nt3");
  ASSERT_EQ(DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr), 0);
  SetSimDisplay(0);
  SetCurNetFileName(L"hidden.nt3");
  const int rc = DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr);
  SetSimDisplay(1);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(FromMark(folder_.Get(L"hidden.nt3")), FromMark(folder_.Get(L"shown.nt3")));
  // Loaded with the display off, the cells under the trains' heads read as they were.
  struct Head {
    int x, y, z;
    CellCode code;
  };
  std::vector<Head> heads;
  for (const ZugRec* t = GetZugList(); t; t = t->next) {
    const ZugCell& c = ZugCells(t)[0];
    if (!(t->flags & (ZF_IN_DEPOT | ZF_DEPARTING)) && c.saved != CC_EMPTY)
      heads.push_back({(int)c.x, (int)c.y, c.z, (CellCode)c.saved});
  }
  ASSERT_FALSE(heads.empty());
  SetSimDisplay(0);
  EXPECT_EQ(DoLoadNetFile(L"hidden.nt3", 0, nullptr, nullptr), 0);
  for (const Head& h : heads) EXPECT_EQ(GetCellCode(h.x, h.y, h.z), h.code) << h.x << "," << h.y;
  SetSimDisplay(1);
}
