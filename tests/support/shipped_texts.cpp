// Every test program starts with the shipped language files loaded, as the program does at start-up.
#include <gtest/gtest.h>

#include "platform/chunkstream.h"
#include "platform/text.h"
#include "support/boxprobe.h"
#include "support/test_util.h"

bool LoadShippedTexts() {
  FileInit();
  TextExit();  // fresh tables: a reload compares nothing and shows no box
  if (TextInit() != 0) return false;
  BoxWatcher w;  // a broken file shows a box: it is answered and reported, never left hanging
  int a = LoadTextFile(L"zorv.lng", 1);
  int b = LoadTextFile(L"zorv.lnv", 0);
  for (const BoxSeen& s : w.Seen()) ADD_FAILURE() << "language file box: " << ::testing::PrintToString(s.text);
  if (a) ADD_FAILURE() << "data/zorv.lng does not load: result " << a;
  if (b) ADD_FAILURE() << "data/zorv.lnv does not load: result " << b;
  return a == 0 && b == 0;
}

namespace {

class ShippedTexts : public ::testing::Environment {
 public:
  void SetUp() override { LoadShippedTexts(); }
};

::testing::Environment* const kShippedTexts = ::testing::AddGlobalTestEnvironment(new ShippedTexts);

}  // namespace
