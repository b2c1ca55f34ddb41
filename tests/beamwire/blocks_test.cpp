// Copy semantics of the exchange blocks as the console sees them.
#include "beamwire.h"
#include "blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class BlocksTest : public ::testing::Test {
protected:
    void SetUp() override { beamwire::resetBlocksForTesting(); }
    void TearDown() override { beamwire::resetBlocksForTesting(); }
};

TEST_F(BlocksTest, AllBlocksStartZero)
{
    const beamwire::LibraryBlocks& b = beamwire::blocks();
    EXPECT_EQ(b.devices.count, 0);
    EXPECT_EQ(b.runList.busy, 0);
    EXPECT_EQ(b.overtextLastLine, 0);
    EXPECT_EQ(b.callbacks.start, nullptr);
}

} // namespace
