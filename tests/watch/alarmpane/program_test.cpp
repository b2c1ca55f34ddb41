#include "list_folder.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The program as Watchpost starts it: a bare list file name and the language
// value, in the folder that holds the list. It shows the list, removes the
// file, and keeps its window until closed; the test ends it.
TEST(AlarmpaneProgram, StartsTakesItsListAndStaysOpen)
{
    ListFolder folder;
    ListFolder::write(kListName, "\"m\",\"n\"\r\n");
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    program.start(QStringLiteral(ALARMPANE_PROGRAM), {QString::fromLatin1(kListName), QStringLiteral("0")});
    ASSERT_TRUE(program.waitForStarted(10000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !std::filesystem::exists(kListName); }, 20000));
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(10000);
}

} // namespace
