// The messages the configuration windows show for a write of a data file
// that did not go through.
#include "console/config/file_messages.h"
#include "support/cwd_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace vanta;

class FileMessagesTest : public testsupport::TempCwdTest {};

TEST_F(FileMessagesTest, FailuresShowTheirMessageUnderTheWindowsTitle)
{
    struct Case {
        DataFileStatus status;
        int lang;
        const char* prompt; // nullptr: no box
        // None by default, so the rows without a reason get the plain message for their status and
        // language.
        DataFileWhy why = DataFileWhy::None;
    };
    // A change that needed ./ProjSetting.csv.bak first, where a folder stands.
    std::filesystem::create_directory("ProjSetting.csv.bak");
    // Full has its own text in each language. In English, Failed, Missing and TooLong all show
    // "Error", and Done shows no box. Only a Failed with CopyNotWritten names the .bak folder and
    // says to move it away.
    const Case cases[] = {
        {DataFileStatus::Full, 0, "プロジェクター登録数が上限を超えました"},
        {DataFileStatus::Full, 1, "The number of registered projectors goes beyond the upper limit."},
        {DataFileStatus::Failed, 0, "エラーが発生しました"},
        {DataFileStatus::Missing, 1, "Error"},
        {DataFileStatus::TooLong, 1, "Error"},
        {DataFileStatus::Done, 1, nullptr},
        {DataFileStatus::Failed, 1,
         "./ProjSetting.csv.bak is a folder, not a regular file: ./ProjSetting.csv cannot be kept there as it was, so "
         "it was left unchanged. Move ./ProjSetting.csv.bak away.",
         DataFileWhy::CopyNotWritten},
        {DataFileStatus::Failed, 0,
         "./ProjSetting.csv.bak が通常のファイルではなくフォルダーのため、./ProjSetting.csv "
         "の元のファイルを退避できず、"
         "./ProjSetting.csv は変更していません。./ProjSetting.csv.bak を別の場所に移動してください。",
         DataFileWhy::CopyNotWritten},
    };
    for (const Case& c : cases) {
        // ui.boxes records every box shown, so it is cleared each pass and the count check sees
        // only this case's box.
        ui.boxes.clear();
        // LangKind picks the message language: 0 Japanese, 1 English. It is set before each call
        // builds its message.
        settings().LangKind = static_cast<std::int16_t>(c.lang);
        DataFileResult r;
        r.status = c.status;
        r.why = c.why;
        // "Projector" is the caption the calling window passes, and it must become the box title.
        showProjFileFailure(r, "Projector");
        if (!c.prompt) {
            EXPECT_TRUE(ui.boxes.empty());
            continue;
        }
        // ASSERT stops the case before boxes[0] is read when no box, or more than one, was shown.
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].prompt, c.prompt);
        EXPECT_EQ(ui.boxes[0].title, "Projector");
        EXPECT_EQ(ui.boxes[0].style, kMbOk);
    }
}

} // namespace
