// The layout file's frame: header, fixed sequence, failures that keep the layout or the file, the save questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>

#include "files/netfile_fix.h"
#include "files/oldnet_fix.h"
#include "graphics/fzg.h"
#include "graphics/fzg_fix.h"
#include "graphics/grafik.h"
#include "graphics/gzg.h"
#include "graphics/hgr.h"
#include "graphics/symcode.h"
#include "graphics/symtab.h"
#include "graphics/userbank.h"
#include "network/edflags.h"
#include "network/lincond.h"
#include "sim/event.h"
#include "ui/dialog.h"
#include "ui/infobox.h"
#include "shell/menus.h"
#include "shell/startup.h"
#include "views/frame.h"
#include "views/testwin.h"
#include "views/viewrec.h"
#include "support/boxprobe.h"
#include "platform/trace.h"

namespace {

// A line chunk with a tag no reader knows.
int BadLinChunk() {
  int rc = FileWriteU32(ChunkTag('L', 'I', 'N', 'X'));
  return rc ? rc : FileWriteU32(0);
}

// A line chunk that fails half-way, as a full disk does.
int FailingLinChunk() {
  for (int i = 0; i < 100; i++) FileWriteU32(0x12345678u + i);
  return 1;
}

/** Replaces the line module's save hook while alive. */
class LinSaveHook {
 public:
  explicit LinSaveHook(int (*save)()) {
    for (int i = 0; i < MOD_COUNT; i++) rows_[i] = *ModGetProcs(i);
    rows_[MOD_LIN].save = save;
    ModSetProcs(rows_);
  }
  ~LinSaveHook() { ModSetProcs(nullptr); }

 private:
  ModProcs rows_[MOD_COUNT];
};

int NoChunk() { return 0; }
int LoadFails(uint16_t, int) { return 3; }
int LoadAdjusts(uint16_t, int) { return -3; }

/** Gives module mod a chunk of no bytes whose load answers with load, while alive. */
class ModHooks {
 public:
  ModHooks(int mod, int (*load)(uint16_t, int)) {
    for (int i = 0; i < MOD_COUNT; i++) rows_[i] = *ModGetProcs(i);
    rows_[mod].save = NoChunk;
    rows_[mod].load = load;
    ModSetProcs(rows_);
  }
  ~ModHooks() { ModSetProcs(nullptr); }

 private:
  ModProcs rows_[MOD_COUNT];
};

class NetFile : public ::testing::Test {
 protected:
  void SetUp() override {
    NewLayout();
  }
  void TearDown() override { NewLayout(); }

  /** Saves the layout in hand as name in the layouts folder; the save's result. */
  int SaveAs(const wchar_t* name) {
    SetCurNetFileName(name);
    return DoSaveNetFile(DIR_LAYOUTS, nullptr, nullptr);
  }

  /** A small layout unlike the one in the files, modified, with a known name and version. */
  void MakePrevious() {
    NewLayout();
    SetNetz(7, 8, -1, 0x0042);
    UpdNetzExtent(0, 65535, 65535, 0);  // as placing a symbol keeps it
    AddLin(L"P", 0, 0);
    SetPosMark(9, 5, 6, 0, L"prev", 0);
    SetNetScale(33);
    SetCurNetFileName(L"prev.nt3");
    SetLoadedNetVer(0x3850);
    SetModified();
    previous_ = LayoutBytes(folder_);
    ASSERT_FALSE(previous_.empty());
  }

  /** The previous layout is in hand, unchanged, with its name, version and modified flag. */
  void ExpectPrevious(const char* what) {
    EXPECT_EQ(LayoutBytes(folder_), previous_) << what;
    EXPECT_EQ(GetNetz(7, 8, -1), 0x0042) << what;
    int e[6] = {};
    EXPECT_EQ(GetLayoutExtent(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5], 0), 0) << what;
    EXPECT_EQ(std::vector<int>(e, e + 6), std::vector<int>({7, 8, -1, 7, 8, -1})) << what << ": the extent too";
    EXPECT_STREQ(GetCurNetFileName(), L"prev.nt3") << what;
    EXPECT_EQ(GetLoadedNetVer(), 0x3850u) << what;
    EXPECT_EQ(IsModified(), 1) << what;
    EXPECT_EQ(InfoBoxLevel(), -1) << what;  // no progress box left open
  }

  LayoutsFolder folder_;
  Bytes previous_;
};

TEST_F(NetFile, GoldenHeaderOfANewLayout) {
  ASSERT_GT(GetTextLen(11040), 1);
  ASSERT_GT(GetTextLen(801), 1);
  ASSERT_EQ(SaveAs(L"new.nt3"), 0);
  Bytes want;
  for (const char* a = GetTextAnsi(11040); *a; a++) want.push_back((unsigned char)*a);
  want.push_back(' ');
  for (const char* a = GetTextAnsi(801); *a; a++) want.push_back((unsigned char)*a);
  const unsigned char tail[] = {0x0D, 0x0A, 0x0D, 0x0A, 0x1A, 0x38, 0x51, 0xCB, 0x4E, 0xD4, 0x62};
  Append(want, std::begin(tail), std::end(tail));
  Bytes file = folder_.Get(L"new.nt3");
  ASSERT_GT(file.size(), want.size());
  EXPECT_EQ(Bytes(file.begin(), file.begin() + (long)want.size()), want);
}

// The chunks between the raster and the lines, each after the password bytes of the rows before it.
struct PwSplit {
  int pwBefore;
  int (*save)();
};
const PwSplit kBetween[] = {{3, SaveZug},  {7, SaveWei},  {7, SaveRp},       {11, SaveDep}, {14, SaveTp},
                            {14, SaveDwx}, {18, SaveSig},      {23, SaveStrings}, {27, SaveHst},
                            {29, SaveLfst}};

TEST_F(NetFile, BodyHoldsTheBuiltRowsInOrder) {
  SetNetz(100, 100, 0, 0x0101);
  AddLin(L"A", 0, 0);
  const unsigned char ma[] = {0x4D, 0x41, 0, 0};
  auto expected = [&](int pwBytes) {
    Bytes b = Written(SaveGenl);
    Bytes more = Written(SaveNetz);
    Append(b, more.begin(), more.end());
    int done = 0;
    for (const PwSplit& c : kBetween) {
      for (; done < pwBytes && done < c.pwBefore; done++) b.push_back(0xEE);  // placeholder, compared below
      more = Written(c.save);
      Append(b, more.begin(), more.end());
    }
    for (; done < pwBytes; done++) b.push_back(0xEE);
    more = Written(SaveLin);
    Append(b, more.begin(), more.end());
    more = Written(SaveGrafik);
    Append(b, more.begin(), more.end());
    Append(b, std::begin(ma), std::end(ma));
    more = Written(SaveLog);
    Append(b, more.begin(), more.end());
    more = Written(SavePrell);
    Append(b, more.begin(), more.end());
    more = Written(SaveInfo);
    Append(b, more.begin(), more.end());
    more = Written(SaveSoundP);
    Append(b, more.begin(), more.end());
    b.insert(b.end(), 16, 0);  // the trailer; no "ADDF" while the embed flag is clear
    return b;
  };
  // Without a password the chunks of the table and then the lines follow the raster: the rows between
  // are not built.
  ASSERT_EQ(SaveAs(L"a.nt3"), 0);
  EXPECT_EQ(DecodeNetFile(folder_.Path(L"a.nt3")).body, expected(0));

  // With a password its 29 bytes stand between the raster and the lines, split by the chunks of the table:
  // indexes 0..2, 2..5, 4..7, 7..9, 8..11, 10..14, 13..16, 15..16, zeros beyond the form's end.
  SetNetPwFlag(1);
  const char* pw = "ABCDEFGH";
  for (int i = 0; pw[i]; i++) SetNetPwByte(i, (uint8_t)pw[i]);
  ASSERT_EQ(SaveAs(L"b.nt3"), 0);
  Bytes body = DecodeNetFile(folder_.Path(L"b.nt3")).body;
  Bytes want = expected(29);
  ASSERT_EQ(body.size(), want.size());
  size_t at = Written(SaveGenl).size() + Written(SaveNetz).size();
  Bytes pwBytes = {'A', 'B', 'C', 'C', 'D', 'E', 'F', 'E', 'F', 'G', 'H', 'H'};
  pwBytes.resize(29, 0);
  for (int i = 0; i < 29; i++) {
    size_t skip = 0;  // the chunks standing before password byte i
    for (const PwSplit& c : kBetween)
      if (i >= c.pwBefore) skip += Written(c.save).size();
    want[at + i + skip] = pwBytes[i];
  }
  EXPECT_EQ(body, want);
  NewLayout();
  ASSERT_EQ(DoLoadNetFile(L"b.nt3", 0, nullptr, nullptr), 0);
  for (int i = 0; i <= 16; i++) EXPECT_EQ(GetNetPwByte(i), i < 8 ? (uint8_t)pw[i] : 0) << i;
}

TEST_F(NetFile, HeaderTableKeepsThePreviousLayout) {
  const Bytes pre = {'Z', 'O', 'R', 'V', 0x0D, 0x0A};
  struct Case {
    const char* what;
    Bytes bytes;    // after the preamble
    bool noMark;    // the file has no character 26 at all
    int header;     // ReadNetHeader's result (-1: the open fails)
    uint16_t version;
    int load;       // DoLoadNetFile's result
  };
  const Case kCases[] = {
      {"no character 26", {0x38, 0x51}, true, -1, 0, 1},
      {"only the preamble", {0x1A}, false, 2, 0, 2},
      {"magic cut short", {0x1A, 0x38, 0x51, 0xCB}, false, 2, 0, 2},
      {"low byte missing", {0x1A, 0x39, 0x51, 0xCB, 0x4E, 0xD4}, false, 2, 0, 2},
      {"wrong magic", {0x1A, 0x38, 0x51, 0xCB, 0x4E, 0xD5, 0x62}, false, 3, 0, 3},
      {"unknown 0x36 form", {0x1A, 0x36, 0x07, 0x51, 0xCB, 0x4E, 0xD4}, false, 3, 0, 3},
      {"version 0x33", {0x1A, 0x33, 0x51, 0xCB, 0x4E, 0xD4}, false, 4, 0, 4},
      {"version 0x32 without magic", {0x1A, 0x32}, false, 4, 0, 4},
      {"version 0x3863", {0x1A, 0x38, 0x51, 0xCB, 0x4E, 0xD4, 0x63}, false, 5, 0, 5},
      {"version 0x3901", {0x1A, 0x39, 0x51, 0xCB, 0x4E, 0xD4, 0x01}, false, 5, 0, 5},
      // The oldest forms pass the header; their general chunk ends after its tag or before it (base 20 + 1).
      {"oldest 0x3400, raw", {0x1A, 0x34, 0x51, 0xCB, 0x4E, 0xD4, 0x47, 0x4E}, false, 0, 0x3400, 21},
      {"0x3507, low byte first", {0x1A, 0x35, 0x07, 0x51, 0xCB, 0x4E, 0xD4}, false, 0, 0x3507, 21},
      {"0x3500, low byte last", {0x1A, 0x35, 0x51, 0xCB, 0x4E, 0xD4, 0x00}, false, 0, 0x3500, 21},
      {"0x3862 without a body", {0x1A, 0x38, 0x51, 0xCB, 0x4E, 0xD4, 0x62}, false, 0, 0x3862, 21},
  };
  MakePrevious();
  for (const Case& c : kCases) {
    Bytes file = pre;
    Append(file, c.bytes.begin(), c.bytes.end());
    if (c.noMark) file.erase(file.begin() + 4, file.end());
    folder_.Put(L"h.nt3", file);
    if (c.header >= 0) {
      ASSERT_EQ(FileOpenRead(folder_.Path(L"h.nt3").c_str(), FR_SKIP_TO_EOF_MARK, DIR_AS_GIVEN), 0) << c.what;
      uint16_t v = 0;
      EXPECT_EQ(ReadNetHeader(&v), c.header) << c.what;
      if (c.header == 0) {
        EXPECT_EQ(v, c.version) << c.what;
      }
      FileCloseRead();
    }
    int tunnels = 5, trains = 5;
    EXPECT_EQ(DoLoadNetFile(L"h.nt3", 0, &tunnels, &trains), c.load) << c.what;
    EXPECT_EQ(tunnels, 0) << c.what;
    EXPECT_EQ(trains, 0) << c.what;
    ExpectPrevious(c.what);
  }
  EXPECT_EQ(DoLoadNetFile(L"missing.nt3", 0, nullptr, nullptr), 1);
  ExpectPrevious("missing file");
  EXPECT_EQ(folder_.Names().size(), 1u);  // nothing else appeared beside the file
}

TEST_F(NetFile, ChunkFailuresKeepThePreviousLayout) {
  BuildRichLayout();
  PutBackground(folder_, L"plan.bmp");  // its background, so its loads show no box
  ASSERT_EQ(SaveAs(L"good.nt3"), 0);
  // The buffer stops, the info texts and the sound points stand between "MA" and the trailer.
  const size_t infoSize = Written(SaveInfo).size() + Written(SaveSoundP).size();
  const size_t prellSize = Written(SavePrell).size() + Written(SaveLog).size();  // log points, buffer stops
  {
    LinSaveHook bad(BadLinChunk);
    ASSERT_EQ(SaveAs(L"badlin.nt3"), 0);
  }
  {
    static uint32_t big[LINCOND_MAX + 1] = {};
    WeiRec* r = FindWeiAt(30202, 31000, -1, 0);
    ASSERT_TRUE(r && SetWeiDat(r, 0, LINCOND_MAX + 1, 0, 0, 0, 0, 0, big));
    ModProcs rows[MOD_COUNT];  // the save's record check would refuse the file this test wants
    for (int i = 0; i < MOD_COUNT; i++) rows[i] = *ModGetProcs(i);
    rows[MOD_WEI].check = nullptr;
    ModSetProcs(rows);
    EXPECT_EQ(SaveAs(L"badwei.nt3"), 0);
    ModSetProcs(nullptr);
  }
  NewLayout();
  NetBytes good = DecodeNetFile(folder_.Path(L"good.nt3"));
  ASSERT_FALSE(good.body.empty());

  struct Case {
    const char* what;
    const wchar_t* name;
    int want;
  };
  std::vector<Case> cases = {{"line chunk with a wrong tag", L"badlin.nt3", 123},
                             {"switch list of 1501 words", L"badwei.nt3", 53}};
  auto damaged = [&](const wchar_t* name, Bytes body) {
    EncodeNetFile(folder_.Path(name), NetBytes{good.head, std::move(body)});
  };
  Bytes b = good.body;
  PutU32(b, genl_at::kMarkCount, 201);
  damaged(L"marks.nt3", b);
  cases.push_back({"201 position marks", L"marks.nt3", 23});
  b = good.body;
  b[b.size() - 20 - infoSize - prellSize] = 'X';  // the reserved chunk "MA" stands before the info texts
  damaged(L"ma.nt3", b);
  cases.push_back({"reserved chunk", L"ma.nt3", 143});
  damaged(L"trailer.nt3", Bytes(good.body.begin(), good.body.end() - 5));
  cases.push_back({"trailer cut short", L"trailer.nt3", 11});

  // The rich layout's general chunk has names and a seed; find the scale by writing it again.
  BuildRichLayout();
  Bytes richGenl = Written(SaveGenl);
  ASSERT_EQ(Bytes(good.body.begin(), good.body.begin() + (long)richGenl.size()), richGenl);
  size_t netzEnd = richGenl.size() + Written(SaveNetz).size();
  damaged(L"pw.nt3", Bytes(good.body.begin(), good.body.begin() + (long)netzEnd + 2));
  cases.push_back({"password bytes cut short", L"pw.nt3", 181});
  // Damaged lengths: a layout text past x 65535 and an info text below 2.
  b = good.body;
  // Behind the first 23 password bytes and the chunks between them.
  size_t stringsAt = netzEnd + 23;
  for (const PwSplit& c : kBetween) {
    if (c.save == SaveStrings) break;
    stringsAt += Written(c.save).size();
  }
  PutU32(b, stringsAt + 8 + 7, 300000);
  damaged(L"zktn.nt3", b);
  cases.push_back({"layout text too long", L"zktn.nt3", 93});
  // Damaged counts of the rule-object chunks: more records than their stores hold.
  const struct {
    int (*save)();
    const char* what;
    const wchar_t* name;
    int want;
  } counts[] = {{SaveRp, "Rp count", L"rngp.nt3", 203},
                {SaveDwx, "Dwx count", L"dwxp.nt3", 193},
                {SaveLfst, "slow-speed count", L"lfst.nt3", 113}};
  for (const auto& k : counts) {
    size_t at = netzEnd;
    for (const PwSplit& c : kBetween) {
      if (c.save == k.save) {
        at += (size_t)c.pwBefore;
        break;
      }
      at += Written(c.save).size();
    }
    b = good.body;
    ASSERT_EQ(GetU32(b, at), GetU32(Written(k.save), 0)) << k.what;  // the chunk's tag
    PutU32(b, at + 4, 0xFFFFFFFFu);
    damaged(k.name, b);
    cases.push_back({k.what, k.name, k.want});
  }
  b = good.body;
  PutU32(b, b.size() - 16 - infoSize + 8 + 7, 1);
  damaged(L"info.nt3", b);
  cases.push_back({"info text length 1", L"info.nt3", 164});
  size_t scaleAt = 0;
  {
    SetNetScale(NET_SCALE_MAX);
    Bytes other = Written(SaveGenl);
    for (size_t i = 0; i < other.size(); i++)
      if (other[i] != richGenl[i]) { scaleAt = i; break; }
  }
  ASSERT_EQ(GetU32(richGenl, scaleAt), 17u);
  b = good.body;
  PutU32(b, scaleAt, 0);
  damaged(L"scale.nt3", b);

  MakePrevious();
  for (const Case& c : cases) {
    EXPECT_EQ(DoLoadNetFile(c.name, 0, nullptr, nullptr), c.want) << c.what;
    ExpectPrevious(c.what);
  }
  // The good file loads over it.
  EXPECT_EQ(DoLoadNetFile(L"good.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetNetScale(), 17);
  // A scale of 0 is no damage to the layout: the file opens with the nearest scale there is.
  EXPECT_EQ(DoLoadNetFile(L"scale.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetNetScale(), NET_SCALE_MIN);
}

TEST_F(NetFile, EachModuleJoinsAtItsRowWithItsStepBase) {
  static const struct {
    int mod;
    int base;
  } kRows[] = {
      {MOD_NETZ, 30}, {MOD_ZUG, 40},   {MOD_WEI, 50},   {MOD_RP, 200},    {MOD_DEP, 60},  {MOD_TP, 70},
      {MOD_DWX, 190}, {MOD_SIG, 80},   {MOD_STRING, 90}, {MOD_HST, 100},  {MOD_LFST, 110}, {MOD_LIN, 120},
      {MOD_LOG, 150}, {MOD_PRELL, 170}, {MOD_INFO, 160}, {MOD_SOUNDP, 210},
  };
  for (const auto& r : kRows) {
    ModHooks hooks(r.mod, LoadFails);
    NewLayout();
    ASSERT_EQ(SaveAs(L"m.nt3"), 0);
    // The safety copy goes through the same failing row, so the restore fails too and says so (the
    // raster is kept aside in memory, not in the copy).
    const ShippedLibrary lib;
    BoxWatcher boxes(IDOK);
    EXPECT_EQ(DoLoadNetFile(L"m.nt3", 0, nullptr, nullptr), r.base + 3) << ModGetInfo(r.mod)->name;
    auto seen = boxes.Seen();
    if (r.mod == MOD_NETZ) {
      EXPECT_TRUE(seen.empty());
      continue;
    }
    ASSERT_EQ(seen.size(), 1u) << ModGetInfo(r.mod)->name;
    EXPECT_NE(seen[0].title.find(L"162"), std::wstring::npos);
    EXPECT_EQ(seen[0].text.find(GetText(11122)), 0u);
    EXPECT_STREQ(GetCurNetFileName(), GetText(11060));  // a new layout, which no save can put over a file
    EXPECT_EQ(IsModified(), 0);
    // The message names the copy, which stays for the user; the test takes it away.
    size_t q = seen[0].text.find(L'"');
    ASSERT_NE(q, std::wstring::npos);
    std::wstring copy = seen[0].text.substr(q + 1, seen[0].text.size() - q - 2);
    EXPECT_NE(GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES) << ModGetInfo(r.mod)->name;
    DeleteFileW(copy.c_str());
  }
  // The trains answer minus the trains they adjusted: a success, with the count for the caller.
  ModHooks hooks(MOD_ZUG, LoadAdjusts);
  NewLayout();
  ASSERT_EQ(SaveAs(L"z.nt3"), 0);
  int tunnels = -1, trains = -1;
  EXPECT_EQ(DoLoadNetFile(L"z.nt3", 0, &tunnels, &trains), 0);
  EXPECT_EQ(tunnels, 0);
  EXPECT_EQ(trains, 3);
}

int LoadDamages(uint16_t, int) {
  SetNetDamaged(1);  // as the trains' vehicles that cannot be resolved mark it
  return 3;
}

// A load that cannot give the layout in hand back leaves a new layout as New makes it: not marked damaged, so that it
// and the layouts loaded later are drawn, and with the default vehicle sets.
TEST_F(NetFile, ALoadThatCannotGiveTheLayoutBackLeavesANewLayout) {
  ModHooks hooks(MOD_LIN, LoadDamages);
  ASSERT_EQ(SaveAs(L"d.nt3"), 0);
  std::vector<BoxSeen> seen;
  {
    const ShippedLibrary lib;
    BoxWatcher boxes(IDOK);
    EXPECT_EQ(DoLoadNetFile(L"d.nt3", 0, nullptr, nullptr), 123);
    seen = boxes.Seen();
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].title.find(L"162"), std::wstring::npos);  // the copy did not read back either
  const size_t q = seen[0].text.find(L'"');
  if (q != std::wstring::npos) DeleteFileW(seen[0].text.substr(q + 1, seen[0].text.size() - q - 2).c_str());
  EXPECT_EQ(IsNetDamaged(), 0);
  EXPECT_EQ(NetFileUnnamedFlag(), 1);
  for (uint32_t set : {40321u, 20001u, 6256u}) EXPECT_EQ(IsFzgSatzLoaded(set << 4), 1) << set;
}

int gLoadsToFail = 0;
int (*gRealLoad)(uint16_t, int) = nullptr;
/** The module's own load, which runs out of memory while gLoadsToFail counts down. */
int LoadOutOfMemory(uint16_t fv, int trace) {
  if (gLoadsToFail > 0) return gLoadsToFail--, 4;
  return gRealLoad(fv, trace);
}
int SaveFails() { return 1; }

// A load whose layout in hand cannot be given back either (a module runs out of memory in the file and again in the
// safety copy) names the copy, made whole: it opens as a layout, its cells with it, also when the layout carries its
// data files (the copy keeps the flag and carries none). A copy that cannot be made whole (its raster cannot be
// written) is named nowhere.
TEST_F(NetFile, TheCopyALoadThatCannotGiveTheLayoutBackNamesOpens) {
  const struct {
    int mod, base;
    bool rasterUnwritable, embed;
  } cases[] = {{MOD_ZUG, 40, false, false}, {MOD_LIN, 120, false, false}, {MOD_SOUNDP, 210, false, false},
               {MOD_LIN, 120, true, false},  {MOD_LIN, 120, false, true},  {MOD_ZUG, 40, false, true}};
  for (const auto& c : cases) {
    const std::string what = std::string(ModGetInfo(c.mod)->name) + (c.embed ? ", embedding" : "");
    NewLayout();
    ASSERT_EQ(SaveAs(L"next.nt3"), 0);
    MakePrevious();
    if (c.embed) NetEmbedFiles(1);
    std::vector<BoxSeen> seen;
    {
      ModProcs rows[MOD_COUNT];
      for (int i = 0; i < MOD_COUNT; i++) rows[i] = *ModGetProcs(i);
      gRealLoad = rows[c.mod].load;
      rows[c.mod].load = LoadOutOfMemory;
      if (c.rasterUnwritable) rows[MOD_NETZ].save = SaveFails;
      ModSetProcs(rows);
      gLoadsToFail = 2;
      const ShippedLibrary lib;  // the new layout's vehicle sets
      BoxWatcher boxes(IDOK);
      EXPECT_EQ(DoLoadNetFile(L"next.nt3", 0, nullptr, nullptr), c.base + 4) << what;
      seen = boxes.Seen();
      ModSetProcs(nullptr);
    }
    EXPECT_EQ(NetFileUnnamedFlag(), 1) << what;  // a new layout in place of the one that could not come back
    ASSERT_EQ(seen.size(), 1u) << what;
    if (c.rasterUnwritable) {
      EXPECT_NE(seen[0].title.find(L"166"), std::wstring::npos);
      EXPECT_EQ(seen[0].text, GetText(11152));
      continue;
    }
    ASSERT_NE(seen[0].title.find(L"162"), std::wstring::npos) << what;
    const size_t q = seen[0].text.find(L'"');
    ASSERT_NE(q, std::wstring::npos);
    const std::wstring copy = seen[0].text.substr(q + 1, seen[0].text.size() - q - 2);
    folder_.Put(L"copy.nt3", ReadFileBytes(copy));
    DeleteFileW(copy.c_str());
    EXPECT_EQ(DoLoadNetFile(L"copy.nt3", 0, nullptr, nullptr), 0) << what;
    EXPECT_EQ(GetNetz(7, 8, -1), 0x0042) << what;
    EXPECT_GE(FindLinByName(L"P"), 1) << what;
    EXPECT_EQ(GetNetScale(), 33) << what;
    EXPECT_EQ(NetEmbedFiles(0), c.embed ? 1 : 0) << what;
  }
}

TEST_F(NetFile, FailedLoadPutsThePreviousSetsAndBackgroundBack) {
  wchar_t savedProg[FILE_PATH_MAX];
  GetDirPath(DIR_PROGRAM, savedProg, FILE_PATH_MAX);
  SetDirPath(DIR_PROGRAM, folder_.Path(L"").c_str());
  folder_.Put(L"zorv.fzg", FzgFileBytes({SetRecord(SetSpec{100}), SetRecord(SetSpec{200})}));
  NewLayout();
  ASSERT_EQ(LoadFzgSatz(200 << 4, 0), 0);
  SetHgrName(L"next.bmp");
  SetHgrPos(1, 2, 3, 4);
  ASSERT_EQ(SaveAs(L"next.nt3"), 0);
  NetBytes next = DecodeNetFile(folder_.Path(L"next.nt3"));
  // Cut in the trailer: the graphics block has been read when the load fails.
  EncodeNetFile(folder_.Path(L"cut.nt3"), NetBytes{next.head, Bytes(next.body.begin(), next.body.end() - 5)});

  NewLayout();
  EXPECT_EQ(GetFzgSatzList(), nullptr);  // a new layout has no sets
  ASSERT_EQ(LoadFzgSatz(100 << 4, 0), 0);
  SetHgrName(L"prev.bmp");
  SetHgrPos(5, 6, 7, 8);
  FzgSetRec* prev = FindFzgSatz(100 << 4);
  EXPECT_EQ(DoLoadNetFile(L"cut.nt3", 0, nullptr, nullptr), 11);
  EXPECT_EQ(GetFzgSatzList(), prev);  // the very sets, with their pictures
  EXPECT_EQ(prev->next, nullptr);
  int x, y, w, h;
  EXPECT_STREQ(GetHgrInfo(&x, &y, &w, &h, nullptr, nullptr, nullptr), L"prev.bmp");
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({5, 6, 7, 8}));

  PutBackground(folder_, L"next.bmp");
  EXPECT_EQ(DoLoadNetFile(L"next.nt3", 0, nullptr, nullptr), 0);
  ASSERT_NE(GetFzgSatzList(), nullptr);
  EXPECT_EQ(GetFzgSatzList()->id, 200u << 4);
  EXPECT_EQ(GetFzgSatzList()->next, nullptr);
  int pw;
  EXPECT_STREQ(GetHgrInfo(&x, &y, &w, &h, &pw, nullptr, nullptr), L"next.bmp");
  EXPECT_EQ(std::vector<int>({x, y, w, h, pw}), std::vector<int>({1, 2, 3, 4, 2}));  // the picture read after the file
  NewLayout();
  SetDirPath(DIR_PROGRAM, savedProg);
}

// The slots of bank 1's first symbol, graphic-symbol set 1's first symbol, and user element file 1's first state.
const int kBankSlot = 5832, kSetSlot = 4032;
const uint32_t kElemCode = 440;
const int kElemState = 72;

/** A picture of one block in the slot's variant, as the loaders store one; the picture. */
uint32_t* PutPicture(int slot, int variant) {
  SymRec* rec = GrowSymRec(slot, variant);
  if (!rec) return nullptr;
  SymBlock& b = rec->variants[variant].blocks[0];
  b.pic[0][0] = (uint32_t*)MemAlloc(16);
  b.partCount[0] = 1;
  return b.pic[0][0];
}

std::vector<int> gDataBoxes;
int RecordDataBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  gDataBoxes.push_back(helpId - 50000);
  return MSG_OK;
}

uint32_t *gNextBank = nullptr, *gNextElem = nullptr;

/** The next layout's data files as the loaders take them: the old pictures go, the new come; then memory runs out. */
int NextLayoutsFiles(int table, int n, const wchar_t*) {
  if (table == 1 && n == 0) FreeUserBank(0), gNextBank = PutPicture(kBankSlot, 0);
  if (table == 2 && n == 1)
    FreeUserElem(1),
        gNextElem = PutPicture(SymCodeToIndex(kElemCode, kElemState), GetSymVariant(kElemCode, kElemState, nullptr));
  if (table == 3 && n == 1) FreeGrSymSet(1), PutPicture(kSetSlot, 0);
  return table == 3 && n == 2 ? UB_OUT_OF_MEMORY : UB_OK;
}

// A load that fails once the data files were loaded gives back the pictures of the banks, sets and user element files
// in hand, and the event log, as they were; a load that succeeds has the new ones.
TEST_F(NetFile, ALoadFailingAfterTheDataFilesGivesTheirPicturesAndTheEventLogBack) {
  const bool ownTable = !SymTab;
  if (ownTable) ASSERT_EQ(AllocSymTab(), 0);
  SetMsgBoxHooks(RecordDataBox, nullptr);
  ASSERT_EQ(SaveAs(L"next.nt3"), 0);
  const int elemSlot = SymCodeToIndex(kElemCode, kElemState), elemVariant = GetSymVariant(kElemCode, kElemState, nullptr);
  ASSERT_GE(elemSlot, 0);
  uint32_t* bank = PutPicture(kBankSlot, 0);
  uint32_t* set = PutPicture(kSetSlot, 0);
  uint32_t* elem = PutPicture(elemSlot, elemVariant);
  ASSERT_TRUE(bank && set && elem);
  SymRec* bankRec = SymTab[kBankSlot];
  ASSERT_EQ(AddEvent(3, 10, 11, 0, 0, 0, 0, 0), EVA_STORED);
  ASSERT_EQ(AddEvent(4, 12, 13, -1, 0, 0, 0, 0), EVA_STORED);
  const DataFileLoaderFn keptLoader = SetDataFileLoader(NextLayoutsFiles);

  EXPECT_EQ(DoLoadNetFile(L"next.nt3", 0, nullptr, nullptr), 16);
  EXPECT_EQ(gDataBoxes, std::vector<int>({281}));
  EXPECT_EQ(SymTab[kBankSlot], bankRec);
  EXPECT_EQ(SymTab[kBankSlot]->variants[0].blocks[0].pic[0][0], bank);
  ASSERT_NE(SymTab[kSetSlot], nullptr);
  EXPECT_EQ(SymTab[kSetSlot]->variants[0].blocks[0].pic[0][0], set);
  const SymBlock& b = SymTab[elemSlot]->variants[elemVariant].blocks[0];
  EXPECT_EQ(b.pic[0][0], elem);
  EXPECT_EQ(b.partCount[0], 1);
  ASSERT_EQ(GetEventCount(), 2);
  EXPECT_EQ(GetEvent(0)->kind, 3u);
  EXPECT_EQ(GetEvent(1)->y, 13u);

  // Loaded whole, the layout has the new pictures and no events.
  SetDataFileLoader([](int table, int n, const wchar_t* name) { return table == 3 && n == 2 ? UB_OK : NextLayoutsFiles(table, n, name); });
  EXPECT_EQ(DoLoadNetFile(L"next.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(SymTab[kBankSlot]->variants[0].blocks[0].pic[0][0], gNextBank);
  EXPECT_EQ(SymTab[elemSlot]->variants[elemVariant].blocks[0].pic[0][0], gNextElem);
  EXPECT_EQ(GetEventCount(), 0);

  SetDataFileLoader(keptLoader);
  InstallLayerHooks();
  FreeUserBank(-1), FreeGrSymSet(-1), FreeUserElem(-1);
  if (ownTable) FreeSymTab();
}

std::vector<int> gHgrBoxes;
int RecordHgrBox(HWND, const wchar_t*, const wchar_t*, uint16_t helpId, int) {
  gHgrBoxes.push_back(helpId - 50000);
  return MSG_OK;
}

TEST_F(NetFile, LoadReadsTheBackgroundBesideTheLayout) {
  struct Case {
    const char* what;
    bool present;
    std::vector<int> boxes;
  };
  const std::vector<Case> cases = {{"picture beside the layout", true, {}},
                                   {"picture missing", false, {625}}};
  for (const Case& c : cases) {
    NewLayout();
    SetHgrName(L"bg.bmp");
    SetHgrPos(3, 4, 5, 6);
    SetHgrShown(1);
    ASSERT_EQ(SaveAs(L"bg.nt3"), 0) << c.what;
    DeleteFileW(folder_.Path(L"bg.bmp").c_str());
    if (c.present) PutBackground(folder_, L"bg.bmp");
    NewLayout();
    gHgrBoxes.clear();
    SetMsgBoxHooks(RecordHgrBox, nullptr);
    const int rc = DoLoadNetFile(L"bg.nt3", 0, nullptr, nullptr);
    InstallLayerHooks();
    EXPECT_EQ(rc, 0) << c.what;  // the layout is kept either way
    EXPECT_EQ(gHgrBoxes, c.boxes) << c.what;
    int x = 0, y = 0, w = 0, h = 0, pw = 0, ph = 0;
    EXPECT_STREQ(GetHgrInfo(&x, &y, &w, &h, &pw, &ph, nullptr), L"bg.bmp") << c.what;
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({3, 4, 5, 6})) << c.what;
    if (c.present) {
      EXPECT_EQ(std::vector<int>({pw, ph}), std::vector<int>({2, 1})) << c.what;
      EXPECT_EQ(GetHgrShownRect(nullptr, nullptr, nullptr, nullptr), 1) << c.what;
    } else {
      EXPECT_EQ(GetHgrShownRect(nullptr, nullptr, nullptr, nullptr), 0) << c.what;
    }
  }
}

// A note the load shows runs the pump, which publishes what the frames draw: not from a layout half read.
int gPublishedInBox = -1;
int PublishInBox(HWND, const wchar_t*, const wchar_t*, uint16_t, int) {
  gPublishedInBox = PublishFrameSnap(0);
  return MSG_OK;
}

TEST_F(NetFile, NothingIsPublishedForTheFramesWhileALoadShowsANote) {
  NewLayout();
  SetHgrName(L"gone.bmp");  // a background picture that is missing: the load shows its note
  SetHgrShown(1);
  ASSERT_EQ(SaveAs(L"note.nt3"), 0);
  NewLayout();
  const EditView kept = *GetEditView(0);
  EditView& v = *OpenTestWin(0, 64, 32)->view;
  v.viewMode = 1, v.zoom = 1, v.cellsX = 2, v.cellsY = 2, v.cursorX = v.cursorY = -1;
  gPublishedInBox = -1;
  SetMsgBoxHooks(PublishInBox, nullptr);
  const int rc = DoLoadNetFile(L"note.nt3", 0, nullptr, nullptr);
  InstallLayerHooks();
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(gPublishedInBox, FPUB_BUSY) << "published during the load";
  EXPECT_EQ(PublishFrameSnap(0), FPUB_DONE) << "held after the load";
  FreeFrameSnaps(0);
  CloseTestWin(0, kept);
}

TEST_F(NetFile, RoundTripOfARichLayout) {
  BuildRichLayout();
  PutBackground(folder_, L"plan.bmp");  // its background, so its loads show no box
  ASSERT_EQ(SaveAs(L"rich.nt3"), 0);
  const Bytes first = folder_.Get(L"rich.nt3");
  MakePrevious();
  int tunnels = -1, trains = -1;
  ASSERT_EQ(DoLoadNetFile(L"rich.nt3", 1, &tunnels, &trains), 0);
  EXPECT_EQ(tunnels, 0);
  EXPECT_EQ(trains, 0);
  EXPECT_EQ(GetNetz(7, 8, -1), CC_EMPTY);  // the previous layout is gone
  EXPECT_EQ(GetNetz(30007, 31001, -2), 0x0107);
  EXPECT_EQ(GetNetz(65535, 65535, -4), 0xD901);
  EXPECT_EQ(GetLinCount() & 0xFFFF, 2u);
  wchar_t text[64];
  ASSERT_GT(GetLinText(GetLinId(1), text), 0);
  EXPECT_STREQ(text, L"Night line");
  EXPECT_EQ(GetNetScale(), 17);
  EXPECT_EQ(GetRandomSeed(), 4711);
  EXPECT_STREQ(GetCurNetFileName(), L"rich.nt3");
  EXPECT_EQ(GetLoadedNetVer(), 0x3862u);
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(InfoBoxLevel(), -1);
  EXPECT_EQ(GetHgrShownRect(nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(std::wstring(GetRecentEntry(0)), folder_.Path(L"rich.nt3"));
  WndTitleState st = {};
  GetWndTitleState(&st);
  EXPECT_STREQ(st.layoutPath, L"rich.nt3");
  ASSERT_EQ(SaveAs(L"again.nt3"), 0);
  EXPECT_EQ(folder_.Get(L"again.nt3"), first);
}

// The vehicle library's answers while a load updates the vehicles: the open progress box's level and caption.
std::vector<std::pair<int, std::wstring>> gLibCalls;
uint32_t BoxedFzgLen(uint32_t) {
  const int level = InfoBoxLevel();
  wchar_t title[FILE_PATH_MAX + 100] = L"";
  if (level >= 0) GetWindowTextW(InfoBoxWnd(level), title, FILE_PATH_MAX + 100);
  gLibCalls.emplace_back(level, title);
  return 64;
}

TEST_F(NetFile, VehiclesAreUpdatedInAProgressBoxOfTheirOwn) {
  BuildRichLayout();
  PutBackground(folder_, L"plan.bmp");
  ASSERT_EQ(SaveAs(L"rich.nt3"), 0);
  gLibCalls.clear();
  const FzgLibHooks hooks = {BoxedFzgLen, [](uint32_t) { return 0u; }, [](uint32_t, int) { return 0; },
                             [](uint32_t id) { return id; }, nullptr};
  SetFzgLibHooks(&hooks);
  const int rc = DoLoadNetFile(L"rich.nt3", 0, nullptr, nullptr);
  InstallLayerHooks();
  ASSERT_EQ(rc, 0);
  const std::wstring caption = std::wstring(GetText(11202)) + L" rich.nt3";
  const auto boxed = std::count_if(gLibCalls.begin(), gLibCalls.end(),
                                   [&](const auto& c) { return c.first >= 0 && c.second == caption; });
  EXPECT_GT(boxed, 0) << gLibCalls.size() << " calls";
  EXPECT_EQ(InfoBoxLevel(), -1);
}

// What the file stream's progress text of the largest byte count leaves in the last of its columns, in the
// topmost box whose fixed text is gFixedText: the ink of its last character at each progress step.
std::vector<int> gLastColumnInk;
uint32_t gFixedText = 0;
void ShowLargestCount(long) {
  wchar_t text[160];
  const int n = InfoBoxFormatProgress(LONG_MAX, text, 160);
  InfoBoxSetText(text);
  HWND box = InfoBoxWnd(InfoBoxLevel());
  int ink = 0;
  if (HDC dc = box ? GetDC(box) : nullptr) {
    const int x0 = 8 * (int)wcslen(GetText(gFixedText)) + 48 + 8 * (n - 1);
    for (int y = 24; y < 38; y++)
      for (int x = x0; x < x0 + 8; x++) ink += GetPixel(dc, x, y) == DlgColour(8);
    ReleaseDC(box, dc);
  }
  gLastColumnInk.push_back(ink);
}

// The byte count of a save and of a load shows whole in its box, also from ten megabytes on.
TEST_F(NetFile, TheProgressBoxesShowTheLargestByteCountWhole) {
  wchar_t prog[FILE_PATH_MAX];
  GetDirPath(DIR_PROGRAM, prog, FILE_PATH_MAX);
  SetDirPath(DIR_PROGRAM, ProgramDir().c_str());  // the shipped texts: the byte count's own words
  const bool texts = LoadShippedTexts();
  SetDirPath(DIR_PROGRAM, prog);
  ASSERT_TRUE(texts);
  SetNetz(1, 1, 0, 0x0101);
  for (int load = 0; load < 2; ++load) {
    gLastColumnInk.clear();
    gFixedText = load ? 11002 : 11000;
    InfoBoxOpen(L"", L"hooks", 0, 0);  // the boxes' own hooks are set at the first opening: replaced after it
    InfoBoxClose();
    FileSetProgressHooks(ShowLargestCount, [] { InfoBoxClose(); });
    const int rc = load ? DoLoadNetFile(L"count.nt3", 0, nullptr, nullptr) : SaveAs(L"count.nt3");
    InfoBoxHookFileProgress();
    InstallLayerHooks();
    ASSERT_EQ(rc, 0) << load;
    ASSERT_FALSE(gLastColumnInk.empty()) << load;
    EXPECT_GT(gLastColumnInk.back(), 0) << (load ? "load" : "save");
    EXPECT_EQ(InfoBoxLevel(), -1);
  }
}

TEST_F(NetFile, AWriteErrorLeavesTheOldFile) {
  const Bytes old = {'o', 'l', 'd', 0x1A, 1, 2, 3};
  folder_.Put(L"keep.nt3", old);
  SetNetz(1, 1, 0, 0x0101);
  {
    LinSaveHook failing(FailingLinChunk);
    EXPECT_EQ(SaveAs(L"keep.nt3"), 1);
  }
  EXPECT_EQ(InfoBoxLevel(), -1);
  EXPECT_EQ(folder_.Get(L"keep.nt3"), old);
  EXPECT_EQ(folder_.Names().size(), 1u);  // no unfinished file left beside it
  // The writer was closed: the next save opens it again.
  ASSERT_EQ(SaveAs(L"keep.nt3"), 0);
  EXPECT_NE(folder_.Get(L"keep.nt3"), old);
}

TEST_F(NetFile, AWriteProtectedFileIsNotReplaced) {
  const Bytes old = {'r', 'o', 0x1A};
  folder_.Put(L"ro.nt3", old);
  SetFileAttributesW(folder_.Path(L"ro.nt3").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(SaveAs(L"ro.nt3"), 3);
  EXPECT_EQ(folder_.Get(L"ro.nt3"), old);
  EXPECT_EQ(InfoBoxLevel(), -1);  // the save's box closed although no writer was opened
  SetModified();
  {
    BoxWatcher boxes(IDOK);
    EXPECT_EQ(SaveNetFile(DIR_LAYOUTS), 1);
    auto seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].title.find(L"242"), std::wstring::npos);
    EXPECT_EQ(seen[0].text, GetText(11108));
  }
  EXPECT_EQ(IsModified(), 1);
  EXPECT_EQ(folder_.Get(L"ro.nt3"), old);
  SetFileAttributesW(folder_.Path(L"ro.nt3").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(SaveNetFile(DIR_LAYOUTS), 0);
  EXPECT_EQ(IsModified(), 0);
  EXPECT_EQ(GetLoadedNetVer(), 0x3862u);
}

TEST_F(NetFile, ANumberedBackupBeforeTheSave) {
  // The save command renames the layout to its newest backup first; the save then writes a new file.
  const Bytes old = {'o', 'l', 'd', 0x1A};
  folder_.Put(L"a.nt3", old);
  ASSERT_EQ(FileRename(L"a.nt3", L"a.000.nt2", DIR_LAYOUTS), 0);
  ASSERT_EQ(SaveAs(L"a.nt3"), 0);
  EXPECT_EQ(folder_.Get(L"a.000.nt2"), old);
  EXPECT_EQ(DoLoadNetFile(L"a.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(folder_.Names().size(), 2u);
}

TEST_F(NetFile, LoadAndSafetyCopyInAnsiMode) {
  ModeScope ansi(0);
  BuildRichLayout();
  PutBackground(folder_, L"plan.bmp");  // its background, so its loads show no box
  ASSERT_EQ(SaveAs(L"ansi.nt3"), 0);
  const Bytes whole = folder_.Get(L"ansi.nt3");
  folder_.Put(L"cut.nt3", Bytes(whole.begin(), whole.end() - 30));
  MakePrevious();
  EXPECT_NE(DoLoadNetFile(L"cut.nt3", 0, nullptr, nullptr), 0);
  ExpectPrevious("cut file in ANSI mode");
  EXPECT_EQ(DoLoadNetFile(L"ansi.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetNetScale(), 17);
}

TEST_F(NetFile, QuestionsBeforeASave) {
  EXPECT_EQ(CheckNetSave(), 0);  // a new layout: nothing to ask
  SetLoadedNetVer(0x3850);
  {
    BoxWatcher boxes(IDNO);
    EXPECT_EQ(CheckNetSave(), 1);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_NE(boxes.Seen()[0].title.find(L"241"), std::wstring::npos);
  }
  EXPECT_EQ(GetLoadedNetVer(), 0x3850u);
  {
    BoxWatcher boxes(IDYES);
    EXPECT_EQ(CheckNetSave(), 0);
    EXPECT_EQ(CheckNetSave(), 0);  // asked once per layout
    EXPECT_EQ(boxes.Seen().size(), 1u);
  }
  EXPECT_EQ(GetLoadedNetVer(), 0x3862u);
  // A train whose vehicle stands in for a missing one: asked each time, a no stops the save.
  ZugRec* t = AllocZug(1, 1, 5, 5, 0);
  t->homeLine = t->curLine = GetLinId(0);
  t->number = 1;
  t->vehicles[0] = ZugFzg{0x40000000u | 32, 0x1000, 32};
  ASSERT_EQ(InsertZug(t), 0);
  SetZugCount(1);
  for (int answer : {IDNO, IDYES}) {
    BoxWatcher boxes(answer);
    EXPECT_EQ(CheckNetSave(), answer == IDYES ? 0 : 1);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_NE(boxes.Seen()[0].title.find(L"243"), std::wstring::npos);
  }
  FreeAllZug();
  // A password not yet entered for this layout stops the save when its question is cancelled.
  SetNetPwFlag(1);
  SetNetPwByte(0, 'A');
  NetPwDialogFn old = SetNetPwDialogHook([](int, int, wchar_t*, int) { return 1; });
  EXPECT_EQ(CheckNetSave(), 1);
  SetNetPwDialogHook(old);
}

TEST_F(NetFile, SmallQueries) {
  EXPECT_EQ(GetNetFileVersion(), 0x3862u);
  folder_.Put(L"here.nt3", Bytes{1});
  EXPECT_EQ(FileIsMissing(folder_.Path(L"here.nt3").c_str()), 0);
  EXPECT_EQ(FileIsMissing(folder_.Path(L"gone.nt3").c_str()), 1);
  SetCurNetFileName(std::wstring(400, L'n').c_str());
  EXPECT_EQ(wcslen(GetCurNetFileName()), 259u);
}

}  // namespace

namespace {

/** The offset of the first occurrence of what in b at or after from; b.size() when none. */
size_t Find(const Bytes& b, const Bytes& what, size_t from) {
  auto it = std::search(b.begin() + (long)from, b.end(), what.begin(), what.end());
  return (size_t)(it - b.begin());
}

/** A small layout: one cell, two lines. */
void SmallLayout() {
  NewLayout();
  SetNetz(100, 100, 0, 0x0101);
  UpdNetzExtent(0, 65535, 65535, 0);
  AddLin(L"A", 0, 0);
  AddLin(L"B", 0, 0);
}

}  // namespace

TEST_F(NetFile, DamageFoundByFuzzingKeepsThePreviousLayout) {
  SmallLayout();
  ASSERT_EQ(SaveAs(L"small.nt3"), 0);
  const NetBytes good = DecodeNetFile(folder_.Path(L"small.nt3"));
  const size_t genlEnd = Written(SaveGenl).size();
  struct Case {
    const char* what;
    Bytes body;
    int want;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, std::function<void(Bytes&)> change, int want) {
    Bytes b = good.body;
    change(b);
    cases.push_back({what, b, want});
  };
  using namespace genl_at;
  add("hour 200", [](Bytes& b) { b[kWeekday + 1] = 200; }, 23);
  add("2^31 names in a list", [](Bytes& b) { PutU32(b, kUserSymCount + 4 + 110 * 6, 0x80000000u); }, 23);
  // The cell's run: 132 empty cells, then one cell of the code 0x0101.
  const size_t run = Find(good.body, {0xA3, 0x00, 0x01, 0x01}, genlEnd);
  ASSERT_LT(run, good.body.size());
  add("train marker code 0xBFFF in the raster", [&](Bytes& b) { b[run + 2] = 0xFF, b[run + 3] = 0xBF; }, 33);
  const size_t nameA = Find(good.body, {'A', 0, 0, 0}, genlEnd);
  ASSERT_LT(nameA, good.body.size());
  add("line name ','", [&](Bytes& b) { b[nameA] = ','; }, 123);
  add("line name of the other line", [&](Bytes& b) { b[nameA] = 'b'; }, 123);
  add("line name with a control character", [&](Bytes& b) { b[nameA] = 0x07; }, 123);

  MakePrevious();
  for (const Case& c : cases) {
    EncodeNetFile(folder_.Path(L"bad.nt3"), NetBytes{good.head, c.body});
    int64_t t0 = GetTickCount64();
    EXPECT_EQ(DoLoadNetFile(L"bad.nt3", 0, nullptr, nullptr), c.want) << c.what;
    EXPECT_LT(GetTickCount64() - t0, 5000) << c.what;
    ExpectPrevious(c.what);
  }
}

TEST_F(NetFile, NoLoadWithoutASafetyCopy) {
  BuildRichLayout();
  PutBackground(folder_, L"plan.bmp");  // its background, so its loads show no box
  ASSERT_EQ(SaveAs(L"good.nt3"), 0);
  MakePrevious();
  wchar_t tmp[MAX_PATH], temp[MAX_PATH];
  DWORD hasTmp = GetEnvironmentVariableW(L"TMP", tmp, MAX_PATH);
  DWORD hasTemp = GetEnvironmentVariableW(L"TEMP", temp, MAX_PATH);
  // The temporary folder is one that cannot be written: the copy cannot be taken.
  const std::wstring nowhere = folder_.Path(L"no such folder\\");
  SetEnvironmentVariableW(L"TMP", nowhere.c_str());
  SetEnvironmentVariableW(L"TEMP", nowhere.c_str());
  {
    BoxWatcher boxes(IDOK);
    EXPECT_EQ(DoLoadNetFile(L"good.nt3", 0, nullptr, nullptr), 7);
    auto seen = boxes.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].title.find(L"161"), std::wstring::npos);
    EXPECT_EQ(seen[0].text, GetText(11121));
  }
  SetEnvironmentVariableW(L"TMP", hasTmp ? tmp : nullptr);
  SetEnvironmentVariableW(L"TEMP", hasTemp ? temp : nullptr);
  ExpectPrevious("no safety copy");
  EXPECT_EQ(DoLoadNetFile(L"good.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetNetScale(), 17);
}

TEST_F(NetFile, AFailedLoadGivesTheViewBackAsItWas) {
  BuildRichLayout();
  PutBackground(folder_, L"plan.bmp");  // its background, so its loads show no box
  ASSERT_EQ(SaveAs(L"good.nt3"), 0);
  const Bytes whole = folder_.Get(L"good.nt3");
  folder_.Put(L"cut.nt3", Bytes(whole.begin(), whole.end() - 5));
  MakePrevious();
  // The cursor lies right of the view: a load of this view would centre it, a restore must not.
  EditView* e = GetEditView(0);
  e->cellsX = 40, e->cellsY = 30;
  e->originX = 30000, e->originY = 100, e->cursorX = 65535, e->cursorY = 120, e->level = -1;
  EXPECT_GT(DoLoadNetFile(L"cut.nt3", 0, nullptr, nullptr), 10);
  EXPECT_EQ(e->originX, 30000);
  EXPECT_EQ(e->originY, 100);
  EXPECT_EQ(e->cursorX, 65535);
  EXPECT_EQ(e->cursorY, 120);
  EXPECT_EQ(e->level, -1);
  e->cellsX = e->cellsY = 0;
}

TEST_F(NetFile, EveryTruncationOfASmallFileKeepsThePreviousLayout) {
  SmallLayout();
  ASSERT_EQ(SaveAs(L"small.nt3"), 0);
  const Bytes whole = folder_.Get(L"small.nt3");
  MakePrevious();
  int32_t bytes0, blocks0, bytes1, blocks1;
  MemStatus(nullptr, nullptr, nullptr, &bytes0, &blocks0, nullptr);
  // Progress boxes are windows, slow to make under Wine: the most that nest are held open, so the
  // loads and saves of the sweep show none.
  for (int i = 0; i < INFOBOX_MAX_LEVELS; i++) ASSERT_EQ(InfoBoxOpen(L"", L"sweep", 0, 0), i);
  for (size_t n = 0; n < whole.size(); n++) {
    folder_.Put(L"cut.nt3", Bytes(whole.begin(), whole.begin() + (long)n));
    int rc = DoLoadNetFile(L"cut.nt3", 0, nullptr, nullptr);
    EXPECT_NE(rc, 0) << n;
    EXPECT_NE(rc, 6) << n;
    MemStatus(nullptr, nullptr, nullptr, &bytes1, &blocks1, nullptr);
    EXPECT_EQ(blocks1, blocks0) << n;
    EXPECT_EQ(bytes1, bytes0) << n;
    EXPECT_EQ(LayoutBytes(folder_), previous_) << n;
    EXPECT_STREQ(GetCurNetFileName(), L"prev.nt3") << n;
    EXPECT_EQ(GetLoadedNetVer(), 0x3850u) << n;
    EXPECT_EQ(IsModified(), 1) << n;
    if (HasFailure()) break;
  }
  while (InfoBoxLevel() >= 0) InfoBoxClose();
  ExpectPrevious("after the sweep");
  folder_.Put(L"cut.nt3", whole);
  EXPECT_EQ(DoLoadNetFile(L"cut.nt3", 0, nullptr, nullptr), 0);
}

TEST_F(NetFile, ADamagedTrainChunkKeepsThePreviousLayout) {
  BuildRichLayout();
  PutBackground(folder_, L"plan.bmp");  // its background, so its loads show no box
  ASSERT_EQ(SaveAs(L"good.nt3"), 0);
  const NetBytes good = DecodeNetFile(folder_.Path(L"good.nt3"));
  const unsigned char tag[] = {'Z', 'U', 'G', 'D'};
  const auto at = std::search(good.body.begin(), good.body.end(), std::begin(tag), std::end(tag));
  ASSERT_NE(at, good.body.end());
  const size_t chunk = (size_t)(at - good.body.begin());
  EXPECT_EQ(GetU32(good.body, chunk + 4), 2u);  // both trains of the rich layout
  // Offsets in the chunk: the first train's cell count and vehicle count, and the second train's index;
  // the low byte of its second cell's x (30801, behind the head at 30802), written as one byte.
  const size_t kCell1X = 333;
  ASSERT_EQ(good.body[chunk + kCell1X], 0x51);
  const struct { const char* what; size_t off; uint32_t value; } kCases[] = {
      {"cell count 0", 24, 0}, {"cell count 201", 24, 201}, {"a huge vehicle count", 32, 0xFFFFFFF0u},
      {"a count of trains the chunk does not hold", 4, 3},
      // The second cell's x a byte off the head's neighbour: the train's mark would stay in the raster.
      {"a cell far from the one before it", kCell1X, 0x01},
  };
  MakePrevious();
  int32_t bytes0, blocks0, bytes1, blocks1;
  MemStatus(nullptr, nullptr, nullptr, &bytes0, &blocks0, nullptr);
  for (const auto& c : kCases) {
    NetBytes bad = good;
    if (c.off == kCell1X) bad.body[chunk + c.off] = (unsigned char)c.value;
    else PutU32(bad.body, chunk + c.off, c.value);
    EncodeNetFile(folder_.Path(L"bad.nt3"), bad);
    EXPECT_GT(DoLoadNetFile(L"bad.nt3", 0, nullptr, nullptr), 40) << c.what;
    ExpectPrevious(c.what);
    EXPECT_EQ(GetZugCount(), 0) << c.what;
    MemStatus(nullptr, nullptr, nullptr, &bytes1, &blocks1, nullptr);
    EXPECT_EQ(blocks1, blocks0) << c.what;
    EXPECT_EQ(bytes1, bytes0) << c.what;
  }
  // Loaded whole, the trains stand on their cells with 17 s of dwell left.
  ASSERT_EQ(DoLoadNetFile(L"good.nt3", 0, nullptr, nullptr), 0);
  ASSERT_EQ(GetZugCount(), 2);
  ZugRec* t = GetZugQueue(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(DwellQueueTime(t), 17u);
  EXPECT_EQ(GetNetz(30802, 31000, 0), t->marker);
  EXPECT_EQ(GetCellCode(30802, 31000, 0), 0x1000);
}

// The later parts of a switch show the position of the part 1 at their own cell, whatever record the file
// put before them; the layout then saves and loads to the same bytes.
TEST_F(NetFile, SwitchPartsTakeThePositionOfTheirOwnPartOne) {
  const int ax = 30, bx = 40, y = 9;
  SetNetz(ax, y, 0, 16);  // double slips
  SetNetz(bx, y, 0, 16);
  struct Rec {
    int x, nr, part;
    uint32_t pos;
  };
  // As a damaged or foreign file may hold them: another cell's part 1 between the parts of the first.
  const Rec recs[] = {{ax, 1, 1, 0}, {bx, 2, 1, 1}, {ax, 1, 2, 0}};
  WeiRec* last = nullptr;
  for (const Rec& d : recs) {
    WeiRec t{};
    t.x = d.x, t.y = y, t.Nr = d.nr, t.part = d.part, t.pos = d.pos, t.typ = d.part + 1, t.Ri0 = 1, t.Ri1 = 16;
    ASSERT_EQ(DoCreateWei(last, &t, &last), 0);
  }
  ASSERT_EQ(SaveAs(L"parts.nt3"), 0);
  NewLayout();
  ASSERT_EQ(DoLoadNetFile(L"parts.nt3", 0, nullptr, nullptr), 0);
  ASSERT_NE(FindWeiAt(ax, y, 0, 2), nullptr);
  EXPECT_EQ(FindWeiAt(ax, y, 0, 2)->pos, 0u);
  EXPECT_EQ(FindWeiAt(bx, y, 0, 1)->pos, 1u);
  const Bytes once = LayoutBytes(folder_);
  ASSERT_EQ(SaveAs(L"parts2.nt3"), 0);
  ASSERT_EQ(DoLoadNetFile(L"parts2.nt3", 0, nullptr, nullptr), 0);
  EXPECT_EQ(LayoutBytes(folder_), once);
}

// The layout in hand is the richest the tests build: its switches, signal elements, depots, Tp points and
// trains read the raster's cell codes, so a restore that reads them without the raster in place loses them.
TEST_F(NetFile, ARefusedLoadGivesARichLayoutBackWhole) {
  BuildRichLayout();
  PutBackground(folder_, L"plan.bmp");  // its background, so its loads show no box
  SetNetScale(33);                      // the file below differs from the layout in hand
  ASSERT_EQ(SaveAs(L"other.nt3"), 0);
  const NetBytes good = DecodeNetFile(folder_.Path(L"other.nt3"));
  ASSERT_FALSE(good.body.empty());
  BuildRichLayout();
  // Loaded, as a layout in hand is: its records are then sized as a load sizes them.
  ASSERT_EQ(SaveAs(L"prev.nt3"), 0);
  ASSERT_EQ(DoLoadNetFile(L"prev.nt3", 0, nullptr, nullptr), 0);
  SetLoadedNetVer(0x3850);
  SetModified();
  const Bytes previous = LayoutBytes(folder_);
  ASSERT_FALSE(previous.empty());
  // Every record kind is in the layout and in its file.
  ASSERT_NE(FindWeiAt(30203, 31000, 0, 1), nullptr);
  ASSERT_NE(FindWeiAt(30203, 31000, 0, 2), nullptr);
  ASSERT_EQ(GetZugCount(), 2);

  // Cut at every chunk and at points spread over the body; damaged values in several chunks.
  std::vector<std::pair<std::string, Bytes>> cases;
  for (int i = 1; i <= 40; i++) {
    const size_t n = good.body.size() * (size_t)i / 41;
    cases.push_back({"cut at " + std::to_string(n), Bytes(good.body.begin(), good.body.begin() + (long)n)});
  }
  for (const char* tag : {"NETZ", "ZUGD", "WEIN", "RNGP", "DEPO", "TKTP", "DWXP", "SIGS", "ZKTN", "HSTP", "LFST",
                          "LIND", "LOGP", "PRLB", "INFO", "SNDP"}) {
    const auto at = std::search(good.body.begin(), good.body.end(), tag, tag + 4);
    ASSERT_NE(at, good.body.end()) << tag;
    const size_t off = (size_t)(at - good.body.begin());
    cases.push_back({std::string("cut inside ") + tag, Bytes(good.body.begin(), good.body.begin() + (long)off + 9)});
    Bytes b = good.body;
    b[off + 3] ^= 0x20;  // a wrong tag
    cases.push_back({std::string("wrong tag ") + tag, b});
    b = good.body;
    PutU32(b, off + 4, 0xFFFFFFF0u);  // a count or size the chunk does not hold
    cases.push_back({std::string("huge count in ") + tag, b});
  }
  NetBytes wrongMagic{good.head, good.body};
  wrongMagic.head[wrongMagic.head.size() - 2] ^= 1;
  int32_t bytes0, blocks0, bytes1, blocks1;
  MemStatus(nullptr, nullptr, nullptr, &bytes0, &blocks0, nullptr);
  for (int i = 0; i < INFOBOX_MAX_LEVELS; i++) ASSERT_EQ(InfoBoxOpen(L"", L"sweep", 0, 0), i);  // no boxes: fast
  std::set<int> results;
  cases.push_back({"wrong magic", Bytes()});
  for (const auto& c : cases) {
    EncodeNetFile(folder_.Path(L"bad.nt3"), c.first == "wrong magic" ? wrongMagic : NetBytes{good.head, c.second});
    const int rc = DoLoadNetFile(L"bad.nt3", 0, nullptr, nullptr);
    if (rc == 0 || rc == 6) continue;  // a count the chunk holds after all
    results.insert(rc);
    EXPECT_TRUE(LayoutBytes(folder_) == previous) << c.first << ": " << rc;
    EXPECT_STREQ(GetCurNetFileName(), L"prev.nt3") << c.first;
    EXPECT_EQ(GetLoadedNetVer(), 0x3850u) << c.first;
    EXPECT_EQ(IsModified(), 1) << c.first;
    MemStatus(nullptr, nullptr, nullptr, &bytes1, &blocks1, nullptr);
    EXPECT_EQ(blocks1, blocks0) << c.first;
    EXPECT_EQ(bytes1, bytes0) << c.first;
    if (HasFailure()) break;
  }
  while (InfoBoxLevel() >= 0) InfoBoxClose();
  EXPECT_GE(results.size(), 12u);  // refusals at many steps
  EXPECT_EQ(results.count(3), 1u);  // and of the header
  // In memory too: the switch parts on their cell and the element's type, which only the raster gives.
  EXPECT_NE(FindWeiAt(30203, 31000, 0, 2), nullptr);
  EXPECT_EQ(GetZugCount(), 2);
  const SigElemRec* e = FindSigElemAt(30100, 31000, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_NE(e->type, 0);
  EXPECT_EQ(GetCellCode(30802, 31000, 0), 0x1000);  // the running train stamped again over its track
  EXPECT_NE(GetNetz(30802, 31000, 0), 0x1000);
}

// A file of each older group of forms loads (its tunnel converted where the version asks), saves in the
// newest form and loads again to the same bytes; refused at every cut, the layout in hand stays.
TEST_F(NetFile, OldFilesLoadAndTheirCutsKeepThePreviousLayout) {
  for (uint16_t fv : oldnet::kVersions) {
    SCOPED_TRACE(testing::Message() << std::hex << fv);
    const Bytes file = oldnet::OldFile(fv);
    folder_.Put(L"old.nt3", file);
    NewLayout();
    int tunnels = -1, trains = -1;
    for (int i = 0; i < INFOBOX_MAX_LEVELS; i++) ASSERT_EQ(InfoBoxOpen(L"", L"held", 0, 0), i);
    ASSERT_EQ(DoLoadNetFile(L"old.nt3", 0, &tunnels, &trains), 0);
    EXPECT_EQ(InfoBoxLevel(), INFOBOX_MAX_LEVELS - 1);  // the caller's boxes stay open
    while (InfoBoxLevel() >= 0) InfoBoxClose();
    EXPECT_EQ(tunnels, 0);
    EXPECT_EQ(GetLinCount() & 0xFFFF, 2u);
    if (fv >= 0x3752) {
      EXPECT_EQ(GetNetz(10, 5, -1) != CC_EMPTY, fv < 0x383C);  // the tunnel rebuilt below ground
    }
    const Bytes once = LayoutBytes(folder_);
    ASSERT_EQ(SaveAs(L"new.nt3"), 0);
    NewLayout();
    ASSERT_EQ(DoLoadNetFile(L"new.nt3", 0, nullptr, nullptr), 0);
    EXPECT_TRUE(LayoutBytes(folder_) == once);

    MakePrevious();
    for (int i = 0; i < INFOBOX_MAX_LEVELS; i++) ASSERT_EQ(InfoBoxOpen(L"", L"sweep", 0, 0), i);
    const size_t step = file.size() / 40 + 1;
    for (size_t n = 0; n < file.size(); n += step) {
      folder_.Put(L"cut.nt3", Bytes(file.begin(), file.begin() + (long)n));
      EXPECT_NE(DoLoadNetFile(L"cut.nt3", 0, nullptr, nullptr), 0) << n;
      EXPECT_TRUE(LayoutBytes(folder_) == previous_) << n;
      if (HasFailure()) break;
    }
    while (InfoBoxLevel() >= 0) InfoBoxClose();
    ExpectPrevious("after the cuts");
  }
}

// Old files of a few hundred bytes whose raster reaches both far corners: the tunnel conversion visits the
// cells present, and with the progress boxes' nesting full it leaves the caller's boxes open.
TEST_F(NetFile, OldFilesSpanningTheRasterConvertByTheirCells) {
  for (uint16_t fv : {0x3508, 0x3801}) {
    SCOPED_TRACE(testing::Message() << std::hex << fv);
    const Bytes file = oldnet::OldFile(fv, true);
    EXPECT_LT(file.size(), 600u);
    folder_.Put(L"old.nt3", file);
    NewLayout();
    for (int i = 0; i < INFOBOX_MAX_LEVELS; i++) ASSERT_EQ(InfoBoxOpen(L"", L"held", 0, 0), i);
    EXPECT_EQ(DoLoadNetFile(L"old.nt3", 0, nullptr, nullptr), 0);
    EXPECT_EQ(InfoBoxLevel(), INFOBOX_MAX_LEVELS - 1);
    while (InfoBoxLevel() >= 0) InfoBoxClose();
    EXPECT_NE(GetNetz(65535, 65535, 0), CC_EMPTY);
    if (fv >= 0x3752) {
      EXPECT_NE(GetNetz(10, 5, -1), CC_EMPTY);  // the tunnel rebuilt below ground
    }
  }
}

// With tracing on, every step after the chunks writes its own label, in the order the steps run.
TEST_F(NetFile, TraceLabelsTheStepsAfterTheChunksInOrder) {
  ASSERT_EQ(SaveAs(L"traced.nt3"), 0);
  NewLayout();
  Trace(nullptr);
  ASSERT_EQ(DoLoadNetFile(L"traced.nt3", 1, nullptr, nullptr), 0);
  const std::vector<unsigned char> raw = ReadFileBytes(ProgramDir() + TRACE_FILE_NAME);
  std::wstring text;
  for (size_t i = 2; i + 1 < raw.size(); i += 2) text += (wchar_t)(raw[i] | raw[i + 1] << 8);
  const wchar_t* const kLabels[] = {L"EXT",        L"ZvaktD",      L"ZSigStrg",      L"HgrBmp=",
                                    L"UpdFzgGfx=", L"UpdFzgEig=",  L"UpdFzgSnd",     L"KorrZugVAdr",
                                    L"KorrZugResStr", L"StoreFN",  L"LoadAni",       L"DLNF fzgers=0"};
  size_t at = 0;
  for (const wchar_t* label : kLabels) {
    const size_t found = text.find(std::wstring(L"\n") + label, at);
    EXPECT_NE(found, std::wstring::npos) << std::string(label, label + wcslen(label));
    if (found != std::wstring::npos) at = found + 1;
  }
}
