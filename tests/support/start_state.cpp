// Every test program runs with what start-up sets before anything else: the hooks through which the
// lower layers reach the dialog engine and the windows, the built-in commands, the default colours and fonts.
#include <gtest/gtest.h>

#include "files/colours.h"
#include "graphics/fonts.h"
#include "shell/startup.h"

namespace {

class StartState : public ::testing::Environment {
 public:
  void SetUp() override {
    InstallLayerHooks();
    InstallCommands();
    SetDefColours();
    FontsInit();
  }
};

const ::testing::Environment* const kStartState = ::testing::AddGlobalTestEnvironment(new StartState);

}  // namespace
