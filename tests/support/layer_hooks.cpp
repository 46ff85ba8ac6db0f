// Every test program runs with the hooks that start-up sets, so that the lower layers reach the
// dialog engine and the windows as they do in the programs.
#include <gtest/gtest.h>

#include "shell/startup.h"

namespace {

class LayerHooks : public ::testing::Environment {
 public:
  void SetUp() override { InstallLayerHooks(); }
};

const ::testing::Environment* const kLayerHooks = ::testing::AddGlobalTestEnvironment(new LayerHooks);

}  // namespace
