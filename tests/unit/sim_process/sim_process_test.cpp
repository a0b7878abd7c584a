// The tests' simulator start: it waits for the simulator to listen however long that takes on a
// loaded machine, and tells a simulator that ended at once.
#include "support/sim_process.h"

#include <gtest/gtest.h>

namespace {

// Longer than any fixed start deadline a test could pick, as under a sanitizer on a busy machine.
TEST(SimProcessStart, WaitsForASlowSimulatorToListen) {
  SimProcess sim({}, {"/bin/sh", "-c", "sleep 12; exec \"$0\" \"$@\""});
  ASSERT_TRUE(sim.ok()) << sim.error();
  EXPECT_EQ(sim.baseUrl().rfind("http://127.0.0.1:", 0), 0u) << sim.baseUrl();
  EXPECT_GT(sim.port(), 0);
}

TEST(SimProcessStart, ASimulatorThatEndsAtOnceIsAnError) {
  SimProcess sim({"--no-such-option"});
  EXPECT_FALSE(sim.ok());
  EXPECT_EQ(sim.error(), "the simulator ended before it listened");
}

} // namespace
