// The wiring table: every hook setter of the layers below the application has its row, and every row that
// start-up installs is installed once the table has run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "platform/clipbrd.h"
#include "platform/hookwire.h"
#include "platform/srcscan.h"
#include "shell/startup.h"
#include "shell/wiring.h"
#include "sim/uhr.h"

namespace {

std::map<std::string, const HookWire*> Rows() {
  int n = 0;
  const HookWire* t = GetWiring(&n);
  std::map<std::string, const HookWire*> rows;
  for (int i = 0; i < n; i++) {
    EXPECT_TRUE(rows.emplace(t[i].setter, &t[i]).second) << "two rows for " << t[i].setter;
  }
  return rows;
}

TEST(Wiring, EveryRowSaysWhatItInstallsOrWhyNot) {
  for (const auto& [name, row] : Rows()) {
    SCOPED_TRACE(name);
    ASSERT_NE(std::string("SDO").find(row->kind), std::string::npos);
    EXPECT_EQ(row->install != nullptr, row->kind == 'S');
    EXPECT_GT(strlen(row->what), 5u);
  }
}

TEST(Wiring, NoStartUpHookIsLeftAtItsDefault) {
  // Hooks put back to their defaults, as a test or a half-done start might leave them.
  SetClipOwnerHook(nullptr);
  SetUhrHooks(nullptr);
  char unset[2000];
  ASSERT_GE(UnsetStartHooks(unset, 2000), 2);
  EXPECT_NE(std::string(unset).find("SetClipOwnerHook"), std::string::npos);
  InstallLayerHooks();
  EXPECT_EQ(UnsetStartHooks(unset, 2000), 0) << unset;
  for (const auto& [name, row] : Rows()) {
    if (row->kind == 'S') {
      EXPECT_EQ(HookIsSet(name.c_str()), 1) << name;
    }
  }
}

// The clock tick's table is one hook of many steps: after start-up none of them is skipped.
TEST(Wiring, EveryStepOfTheClockTickIsInstalled) {
  InstallLayerHooks();
  UhrHooks h;
  GetUhrHooks(&h);
  void* steps[sizeof h / sizeof(void*)];
  static_assert(sizeof steps == sizeof h, "the clock's hooks are function pointers only");
  memcpy(steps, &h, sizeof h);
  for (size_t i = 0; i < sizeof steps / sizeof steps[0]; i++) EXPECT_NE(steps[i], nullptr) << "step " << i;
}

// A setter that a module declares but the table does not name would stay at its default unnoticed.
TEST(Wiring, EveryDeclaredSetterHasARow) {
  const wchar_t* data = _wgetenv(L"ZORV_TEST_DATA");
  ASSERT_TRUE(data && data[0]) << "ZORV_TEST_DATA is not set";
  const std::wstring root = std::wstring(data) + L"\\..\\..\\";
  // The layers below the application.
  const wchar_t* const kFolders[] = {L"platform", L"network", L"objects", L"sim",   L"ui",
                                     L"graphics", L"views",   L"dialogs", L"files", L"viewer"};
  const std::regex setter(R"(\b(\w*Set\w*Hooks?)\s*\()");
  std::set<std::string> declared;
  for (const auto& [name, text] : ReadSources(root, kFolders)) {
    if (name.size() < 2 || name.compare(name.size() - 2, 2, ".h") != 0) continue;
    const std::string code = CodeOnly(text);
    for (std::sregex_iterator m(code.begin(), code.end(), setter), end; m != end; ++m) declared.insert((*m)[1]);
  }
  ASSERT_TRUE(declared.count("SetCellDlgHooks")) << "no setters found under the sources";
  const std::map<std::string, const HookWire*> rows = Rows();
  for (const std::string& s : declared) EXPECT_TRUE(rows.count(s)) << s << " has no row in shell/wiring.cpp";
}

}  // namespace
