// The notes an end leaves for the next start: written to the log and to
// EndNotes.txt, shown by the next start in the error message window (and not
// logged again), and whatever that file holds when the next start finds it.
#include "console/core/core_clock.h"
#include "console/core/files/csv.h"
#include "console/core/runs/end_notes.h"
#include "support/cwd_fixture.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kNote = "2026/12/15 02:10:30 P :: The IP address 10.0.0.50 was sent, but the program ended "
                              "before it was confirmed. ProjSetting.csv still holds the IP address 10.0.0.5.";

class EndNotes : public testsupport::TempCwdTest {
protected:
    void SetUp() override
    {
        TempCwdTest::SetUp();
        clock.setWall({2026, 12, 15, 2, 2, 10, 30});
        vanta::setClockForTesting(&clock);
    }
    void TearDown() override
    {
        vanta::setClockForTesting(nullptr);
        TempCwdTest::TearDown();
    }

    testsupport::FakeClock clock;
};

TEST_F(EndNotes, ANoteGoesToTheLogAndToTheCarryOverFile)
{
    writeFile(vanta::kLogFile, "2026/12/14 09:00:00 Q :: Please check Lumerix.\r\n");
    vanta::writeEndNote(kNote);
    EXPECT_EQ(readFile(vanta::kLogFile),
              "2026/12/14 09:00:00 Q :: Please check Lumerix.\r\n" + std::string(kNote) + "\r\n");
    EXPECT_EQ(readFile(vanta::kEndNotesFile), std::string(kNote) + "\r\n");
    // Only the operator reads what it says about the projectors.
    struct stat st {};
    ASSERT_EQ(::stat(vanta::kEndNotesFile, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(vanta::kEndNotesScratch));
    // Nothing of it reaches this run's window: the run is ending.
    EXPECT_EQ(ui.errorWindow, "");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(EndNotes, TheFileKeepsOnlyTheNewestNotes)
{
    for (std::size_t i = 0; i < vanta::kMaxEndNotes + 3; ++i)
        vanta::writeEndNote("note " + std::to_string(i));
    std::string expected;
    for (std::size_t i = 3; i < vanta::kMaxEndNotes + 3; ++i)
        expected += "note " + std::to_string(i) + "\r\n";
    EXPECT_EQ(readFile(vanta::kEndNotesFile), expected);
    // The log keeps them all.
    EXPECT_NE(readFile(vanta::kLogFile).find("note 0\r\n"), std::string::npos);
}

TEST_F(EndNotes, ANoteIsCarriedWhateverTheFileHeldBefore)
{
    struct Case {
        const char* what;
        std::string before; // bytes of EndNotes.txt before the note
        std::string after;
    };
    const std::string big(vanta::kEndNotesMaxBytes + 1, 'x');
    const std::vector<Case> cases = {
        {"a note without its line end", "older", "older\r\nnew\r\n"},
        {"LF line ends and empty lines", "a\n\nb\n", "a\r\nb\r\nnew\r\n"},
        {"larger than the console ever writes", big, "new\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(vanta::kEndNotesFile, c.before);
        vanta::writeEndNote("new");
        EXPECT_EQ(readFile(vanta::kEndNotesFile), c.after);
    }
}

TEST_F(EndNotes, TheNextStartShowsTheCarriedNotesOnceWithoutLoggingThem)
{
    vanta::writeEndNote(kNote);
    vanta::writeEndNote("2026/12/15 02:11:00 R :: second");
    const std::string log = readFile(vanta::kLogFile);

    vanta::showCarriedEndNotes();
    EXPECT_EQ(ui.errorWindow, std::string(kNote) + "\r\n2026/12/15 02:11:00 R :: second\r\n");
    EXPECT_EQ(readFile(vanta::kLogFile), log);
    EXPECT_FALSE(fs::exists(vanta::kEndNotesFile));
    EXPECT_TRUE(ui.boxes.empty());

    // The start after that has nothing to show.
    ui.errorWindow.clear();
    vanta::showCarriedEndNotes();
    EXPECT_EQ(ui.errorWindow, "");
}

// What may stand under the notes' names when an end writes: an older file
// of the console's is made private, and whatever is no file is never written
// through, replaced or removed. The next start tells, once, which name is in
// the way and that the notes are in the log only, however many ends wrote;
// each start after it tells again while it stands.
TEST_F(EndNotes, WhatStandsUnderTheNamesIsToldOnceByTheNextStart)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        // The note file after two notes; empty: none is there as a file.
        std::string written = {};
        // The line the next start shows, after its time stamp; empty: the
        // notes themselves.
        std::string told = {};
        int langKind = 1;
    };
    const std::string notes = "older\r\nfirst\r\nsecond\r\n";
    const std::vector<Case> cases = {
        {.what = "an older file others may read",
         .make =
             [] {
                 writeFile(vanta::kEndNotesFile, "older\r\n");
                 fs::permissions(vanta::kEndNotesFile, fs::perms(0644));
             },
         .written = notes},
        {.what = "a folder under the file's name",
         .make = [] { fs::create_directory(vanta::kEndNotesFile); },
         .told =
             "./EndNotes.txt is a folder, not a regular file: the notes the program leaves when it ends are kept in "
             "./Lumerix Vanta+.log only. Move ./EndNotes.txt away."},
        {.what = "a link under the file's name",
         .make = [] { fs::create_symlink("elsewhere.txt", vanta::kEndNotesFile); },
         .told = "./EndNotes.txt is a link, not a regular file: the notes the program leaves when it ends are kept in "
                 "./Lumerix Vanta+.log only. Move ./EndNotes.txt away."},
        {.what = "a link to nothing under the file's name",
         .make = [] { fs::create_symlink("nowhere.txt", vanta::kEndNotesFile); },
         .told = "./EndNotes.txt is a link, not a regular file: the notes the program leaves when it ends are kept in "
                 "./Lumerix Vanta+.log only. Move ./EndNotes.txt away."},
        {.what = "a folder under the scratch file's name",
         .make = [] { fs::create_directory(vanta::kEndNotesScratch); },
         .told = "./EndNotes.txt.tmp is a folder, not a regular file: the notes the program leaves when it ends are "
                 "kept in "
                 "./Lumerix Vanta+.log only. Move ./EndNotes.txt.tmp away."},
        {.what = "a folder, in Japanese",
         .make = [] { fs::create_directory(vanta::kEndNotesFile); },
         .told =
             "./EndNotes.txt が通常のファイルではなくフォルダーのため、プログラム終了時のメモは ./Lumerix Vanta+.log "
             "にのみ記録されます。./EndNotes.txt を別の場所に移動してください。",
         .langKind = 0},
        {.what = "a link, in Japanese",
         .make = [] { fs::create_symlink("elsewhere.txt", vanta::kEndNotesFile); },
         .told = "./EndNotes.txt が通常のファイルではなくリンクのため、プログラム終了時のメモは ./Lumerix Vanta+.log "
                 "にのみ記録されます。./EndNotes.txt を別の場所に移動してください。",
         .langKind = 0},
        {.what = "a pipe under the file's name",
         .make = [] { ASSERT_EQ(::mkfifo(vanta::kEndNotesFile, 0600), 0); },
         .told = "./EndNotes.txt is a special file, not a regular file: the notes the program leaves when it ends are "
                 "kept in ./Lumerix Vanta+.log only. Move ./EndNotes.txt away."},
        {.what = "a pipe, in Japanese",
         .make = [] { ASSERT_EQ(::mkfifo(vanta::kEndNotesFile, 0600), 0); },
         .told = "./EndNotes.txt が通常のファイルではなく特殊ファイルのため、プログラム終了時のメモは ./Lumerix "
                 "Vanta+.log にのみ記録されます。./EndNotes.txt を別の場所に移動してください。",
         .langKind = 0},
        // Another file's second name: its lines are never read as notes, and
        // it keeps both names.
        {.what = "a hard link to another file under the file's name",
         .make = [] { fs::create_hard_link("elsewhere.txt", vanta::kEndNotesFile); },
         .told = "./EndNotes.txt is a file with more than one name (a hard link): the notes the program leaves when "
                 "it ends are kept in ./Lumerix Vanta+.log only. Move ./EndNotes.txt away."},
        {.what = "a hard link under the scratch file's name",
         .make = [] { fs::create_hard_link("elsewhere.txt", vanta::kEndNotesScratch); },
         .told = "./EndNotes.txt.tmp is a file with more than one name (a hard link): the notes the program leaves "
                 "when it ends are kept in ./Lumerix Vanta+.log only. Move ./EndNotes.txt.tmp away."},
        {.what = "a hard link, in Japanese",
         .make = [] { fs::create_hard_link("elsewhere.txt", vanta::kEndNotesFile); },
         .told = "./EndNotes.txt が複数の名前を持つファイル（ハードリンク）のため、プログラム終了時のメモは "
                 "./Lumerix Vanta+.log にのみ記録されます。./EndNotes.txt を別の場所に移動してください。",
         .langKind = 0},
    };
    const std::string stamp = "2026/12/15 02:10:30 ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {vanta::kEndNotesFile, vanta::kEndNotesScratch, vanta::kLogFile})
            fs::remove_all(name);
        writeFile("elsewhere.txt", "elsewhere\r\n");
        ui.errorWindow.clear();
        vanta::settings().LangKind = static_cast<std::int16_t>(c.langKind);
        c.make();
        const auto standing = fs::symlink_status(vanta::kEndNotesFile).type();
        const auto standingScratch = fs::symlink_status(vanta::kEndNotesScratch).type();
        const auto elsewhereNames = fs::hard_link_count("elsewhere.txt");

        vanta::writeEndNote("first");
        vanta::writeEndNote("second");

        EXPECT_EQ(readFile(vanta::kLogFile), "first\r\nsecond\r\n");
        EXPECT_EQ(readFile("elsewhere.txt"), "elsewhere\r\n");
        EXPECT_FALSE(fs::exists("nowhere.txt"));
        EXPECT_EQ(fs::symlink_status(vanta::kEndNotesFile).type(),
                  c.written.empty() ? standing : fs::file_type::regular);
        if (!c.written.empty()) {
            EXPECT_EQ(readFile(vanta::kEndNotesFile), c.written);
            struct stat st {};
            ASSERT_EQ(::lstat(vanta::kEndNotesFile, &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
        }

        // Two starts: each tells once, and leaves what it tells of.
        for (int start = 0; start < 2; ++start) {
            ui.errorWindow.clear();
            vanta::showCarriedEndNotes();
            if (c.told.empty()) {
                EXPECT_EQ(ui.errorWindow, start == 0 ? c.written : "");
                continue;
            }
            EXPECT_EQ(ui.errorWindow, stamp + c.told + "\r\n");
            EXPECT_EQ(fs::symlink_status(vanta::kEndNotesFile).type(), standing);
            EXPECT_EQ(fs::symlink_status(vanta::kEndNotesScratch).type(), standingScratch);
        }
        EXPECT_EQ(readFile("elsewhere.txt"), "elsewhere\r\n");
        EXPECT_EQ(fs::hard_link_count("elsewhere.txt"), elsewhereNames);
        EXPECT_EQ(readFile(vanta::kLogFile), "first\r\nsecond\r\n");
        EXPECT_TRUE(ui.boxes.empty());
    }
}

// Runs `work` on a thread of its own that has given up the capabilities with
// which root passes any folder's permission bits (capabilities belong to a
// thread), so that the bits hold for it as for an operator's account.
void runWithoutPermissionOverride(const std::function<void()>& work)
{
    std::thread thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) == 0) {
            for (const unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
                data[cap / 32].effective &= ~(1u << (cap % 32));
            ::syscall(SYS_capset, &header, data);
        }
        work();
    });
    thread.join();
}

// Names the system will not look up (the program folder refuses it) are no
// folder and no special file: the start says that they cannot be read and
// what to check, in either language.
TEST_F(EndNotes, NamesThatCannotBeLookedUpAreToldSo)
{
    const struct {
        int langKind;
        std::string told;
    } cases[] = {
        {1, "./EndNotes.txt cannot be read: the notes the program leaves when it ends are kept in ./Lumerix "
            "Vanta+.log only. Check the permissions of the program folder.\r\n"
            "2026/12/15 02:10:30 ./EndNotes.txt.tmp cannot be read: the notes the program leaves when it ends are "
            "kept in ./Lumerix Vanta+.log only. Check the permissions of the program folder.\r\n"},
        {0, "./EndNotes.txt を読み取れないため、プログラム終了時のメモは ./Lumerix Vanta+.log "
            "にのみ記録されます。プログラムのフォルダーのアクセス権を確認してください。\r\n"
            "2026/12/15 02:10:30 ./EndNotes.txt.tmp を読み取れないため、プログラム終了時のメモは ./Lumerix "
            "Vanta+.log にのみ記録されます。プログラムのフォルダーのアクセス権を確認してください。\r\n"},
    };
    writeFile(vanta::kEndNotesFile, "note\r\n");
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.langKind);
        vanta::settings().LangKind = static_cast<std::int16_t>(c.langKind);
        ui.errorWindow.clear();
        runWithoutPermissionOverride(vanta::showCarriedEndNotes);
        EXPECT_EQ(ui.errorWindow, "2026/12/15 02:10:30 " + c.told);
    }
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(readFile(vanta::kEndNotesFile), "note\r\n");
    EXPECT_TRUE(ui.boxes.empty());
}

// What the next start may find in the file's place: each case shows what it
// can, never crashes, and leaves no file of its own behind; what is no file
// is told of and left.
TEST_F(EndNotes, WhateverTheFileHoldsTheStartGoesOn)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string shown;
        bool fileLeft = false;
    };
    const std::string longLine = "2026/12/15 02:10:30 " + std::string(20000, 'L');
    std::string many;
    for (int i = 0; i < 15; ++i)
        many += "n" + std::to_string(i) + "\r\n";
    std::string newest;
    for (int i = 5; i < 15; ++i)
        newest += "n" + std::to_string(i) + "\r\n";
    const std::vector<Case> cases = {
        {"missing", [] {}, ""},
        {"empty", [] { writeFile(vanta::kEndNotesFile, ""); }, ""},
        {"only line ends", [] { writeFile(vanta::kEndNotesFile, "\r\n\n\r"); }, ""},
        {"no final line end", [] { writeFile(vanta::kEndNotesFile, "a\r\nb"); }, "a\r\nb\r\n"},
        {"LF and CR line ends", [] { writeFile(vanta::kEndNotesFile, "a\nb\rc\r\n"); }, "a\r\nb\r\nc\r\n"},
        {"a long line, shown whole", [&] { writeFile(vanta::kEndNotesFile, longLine + "\r\n"); }, longLine + "\r\n"},
        {"more notes than are kept: the newest", [&] { writeFile(vanta::kEndNotesFile, many); }, newest},
        {"bytes that are no UTF-8, shown as they stand", [] { writeFile(vanta::kEndNotesFile, "\xff\xfe\x80 P\r\n"); },
         "\xff\xfe\x80 P\r\n"},
        {"larger than the console ever writes: dropped",
         [] { writeFile(vanta::kEndNotesFile, std::string(vanta::kEndNotesMaxBytes + 1, 'x')); }, ""},
        {"unreadable: dropped",
         [] {
             writeFile(vanta::kEndNotesFile, "secret\r\n");
             fs::permissions(vanta::kEndNotesFile, fs::perms::none);
         },
         ""},
        {"a link to another file: told and left, the file it names untouched",
         [] {
             writeFile("elsewhere.txt", "elsewhere\r\n");
             fs::create_symlink("elsewhere.txt", vanta::kEndNotesFile);
         },
         "2026/12/15 02:10:30 ./EndNotes.txt is a link, not a regular file: the notes the program leaves when it ends "
         "are "
         "kept in ./Lumerix Vanta+.log only. Move ./EndNotes.txt away.\r\n",
         true},
        {"a folder: told and left", [] { fs::create_directory(vanta::kEndNotesFile); },
         "2026/12/15 02:10:30 ./EndNotes.txt is a folder, not a regular file: the notes the program leaves when it "
         "ends are "
         "kept in ./Lumerix Vanta+.log only. Move ./EndNotes.txt away.\r\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(vanta::kEndNotesFile);
        c.make();
        // Root reads any file: that case then shows what it holds.
        const bool readableAnyway = std::string(c.what).starts_with("unreadable") && ::geteuid() == 0;
        ui.errorWindow.clear();
        vanta::showCarriedEndNotes();
        EXPECT_EQ(ui.errorWindow, readableAnyway ? "secret\r\n" : c.shown);
        EXPECT_EQ(fs::exists(fs::symlink_status(vanta::kEndNotesFile)), c.fileLeft);
        EXPECT_FALSE(fs::exists(vanta::kLogFile));
        EXPECT_TRUE(ui.boxes.empty());
    }
    EXPECT_EQ(readFile("elsewhere.txt"), "elsewhere\r\n");
}

} // namespace
