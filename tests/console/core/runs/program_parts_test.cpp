// The program's outside parts as the console reaches them: Beamwire loaded by
// absolute path from a named folder, and the theft watch started from the
// program folder and ended through its handle.
#include "console/core/runs/beamwire_api.h"
#include "console/core/runs/beamwire_loader.h"
#include "console/core/runs/watchpost_process.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace vanta;

fs::path makeTempDir()
{
    std::string tmpl = (fs::temp_directory_path() / "vanta-prog-XXXXXX").string();
    EXPECT_NE(::mkdtemp(tmpl.data()), nullptr);
    return tmpl;
}

// (Runs first: once loaded, the library stays loaded in the process.)
// The library is never looked up by a bare name: a folder without it fails,
// even when the working directory holds one.
TEST(BeamwireLoader, FolderWithoutTheLibraryFails)
{
    beamwireApi() = BeamwireApi{};
    const fs::path empty = makeTempDir();
    const fs::path old = fs::current_path();
    fs::current_path(VANTA_PROGRAM_DIR);
    std::string error;
    EXPECT_FALSE(loadBeamwire(empty, error));
    fs::current_path(old);
    EXPECT_NE(error.find("libbeamwire.so"), std::string::npos) << error;
    EXPECT_FALSE(beamwireLoaded());
    EXPECT_EQ(beamwireApi().setCallBack, nullptr);
    fs::remove_all(empty);
}

TEST(BeamwireLoader, LoadsEveryExportFromTheProgramFolder)
{
    std::string error;
    ASSERT_TRUE(loadBeamwire(VANTA_PROGRAM_DIR, error)) << error;
    EXPECT_TRUE(beamwireLoaded());
    EXPECT_NE(beamwireApi().setCallBack, nullptr);
    EXPECT_NE(beamwireApi().GetIniData, nullptr);
    EXPECT_NE(beamwireApi().setDataXportInfo, nullptr);
    // A call goes into the library.
    EXPECT_EQ(beamwireApi().ToDec("1F"), 31);
}

bool alive(pid_t pid)
{
    return ::kill(pid, 0) == 0;
}

class WatchpostTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = makeTempDir(); }
    void TearDown() override
    {
        watch_.terminate();
        fs::remove_all(dir_);
    }
    void writeStandIn(const std::string& body)
    {
        const fs::path p = dir_ / kWatchpostFileName;
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(p, fs::perms::owner_all);
    }
    fs::path dir_;
    WatchpostProcess watch_;
};

TEST_F(WatchpostTest, StartsWithoutArgumentsInTheWorkingDirectoryAndEndsByForce)
{
    writeStandIn("echo \"$#:$PWD\" > started.txt; exec sleep 60");
    const fs::path old = fs::current_path();
    fs::current_path(dir_);
    ASSERT_TRUE(watch_.start(dir_));
    fs::current_path(old);
    const pid_t pid = watch_.pid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(testsupport::readWhenLineEnds(dir_ / "started.txt"), "0:" + dir_.string() + "\n");

    watch_.terminate();
    EXPECT_FALSE(watch_.held());
    EXPECT_FALSE(alive(pid)); // ended and reaped: no zombie stands in for it
    watch_.terminate();       // a second end does nothing
}

TEST_F(WatchpostTest, AWatchThatEndedByItselfIsNoError)
{
    writeStandIn("exit 0");
    ASSERT_TRUE(watch_.start(dir_));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    watch_.terminate();
    EXPECT_FALSE(watch_.held());
}

TEST_F(WatchpostTest, MissingProgramIsReported)
{
    EXPECT_FALSE(watch_.start(dir_));
    EXPECT_FALSE(watch_.held());
    EXPECT_EQ(watch_.pid(), 0);
}

} // namespace
