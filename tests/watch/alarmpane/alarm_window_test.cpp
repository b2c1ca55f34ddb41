/*
 * Drives the alarm dialog inside the test process: each test builds an AlarmDialog from a list
 * file name and a language value, then checks its texts, rows, window flags and how it closes.
 * Building the dialog already reads and removes the list file, so each case writes the file first,
 * in the fixture's temporary working directory. Where the file cannot be removed, the dialog holds
 * a child message box named notDeleted, which becomes visible once the dialog is shown. Controls
 * are found by their object names, and events run only inside QTest::qWaitFor and
 * qWaitForWindowExposed.
 */
#include "list_folder.h"
#include "support/controls.h"
#include "watch/alarmpane/alarm_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using alarmpane::AlarmDialog;
using namespace std::chrono_literals;

// Each test gets a fresh ListFolder. The dialog's bare list name therefore resolves in an empty
// temporary directory, which is removed after the test.
class AlarmDialogTest : public ::testing::Test {
protected:
    // The dialog's labels are not held by the test. They are looked up by object name each time
    // their text is needed.
    static QString labelText(const AlarmDialog& dialog, const char* name)
    {
        return testsupport::control<QLabel>(dialog, name)->text();
    }
    static QTreeWidget* list(const AlarmDialog& dialog) { return testsupport::control<QTreeWidget>(dialog, "list"); }
    static QPushButton* okButton(const AlarmDialog& dialog) { return testsupport::control<QPushButton>(dialog, "ok"); }
    // Null when the list file was removed: the box is made only when it was not.
    static QMessageBox* notDeletedBox(const AlarmDialog& dialog)
    {
        return dialog.findChild<QMessageBox*>("notDeleted");
    }

    // The folder is built before the test body and destroyed after it, so every dialog made in one
    // test sees the same working directory.
    ListFolder folder_;
};

// The texts of the dialog in one language.
struct DialogTexts {
    // Each field defaults to an empty string, so a field left out of a designated initializer is
    // empty rather than null.
    const char* message = "";
    const char* macColumn = "";
    const char* nameColumn = "";
};
constexpr DialogTexts kJapanese{.message = "以下のプロジェクターは、盗難されているかもしれません。",
                                .macColumn = "MACアドレス",
                                .nameColumn = "プロジェクター名"};
constexpr DialogTexts kEnglish{.message = "There is a possibility of the following projectors theft.",
                               .macColumn = "MAC Address",
                               .nameColumn = "Projector Name"};

// The language argument as Alarmpane is handed it, and the texts it shows.
struct LanguageCase {
    const char* langText = "";
    DialogTexts texts{};
};

TEST_F(AlarmDialogTest, TextsAndColumnsInBothLanguages)
{
    // Only a value made of zeros selects Japanese. Both "1" and an empty value fall to English, as
    // isJapanese does in the argument tests.
    const LanguageCase cases[] = {
        {.langText = "0", .texts = kJapanese},
        {.langText = "00", .texts = kJapanese},
        {.langText = "1", .texts = kEnglish},
        {.langText = "", .texts = kEnglish},
    };
    for (const auto& c : cases) {
        // The file is written again on each pass because the dialog removes it when built.
        ListFolder::write(kListName, "");
        AlarmDialog dialog({kListName, c.langText});
        EXPECT_EQ(dialog.windowTitle(), "Alarmpane");
        EXPECT_EQ(labelText(dialog, "message"), QString::fromUtf8(c.texts.message)) << c.langText;
        QTreeWidget* view = list(dialog);
        ASSERT_EQ(view->columnCount(), 2);
        EXPECT_EQ(view->headerItem()->text(0), QString::fromUtf8(c.texts.macColumn)) << c.langText;
        EXPECT_EQ(view->headerItem()->text(1), QString::fromUtf8(c.texts.nameColumn)) << c.langText;
        // Column widths do not depend on the language: the same 120 and 420 are expected in every
        // case.
        EXPECT_EQ(view->columnWidth(0), 120);
        EXPECT_EQ(view->columnWidth(1), 420);
    }
}

TEST_F(AlarmDialogTest, ListsTheRowsAndRemovesTheFile)
{
    // There are two CRLF rows with quoted fields, an inner quote doubled and the second name in
    // UTF-8. The doubled quotes collapse, so row 0 shows Hall "A".
    ListFolder::write(kListName, "\"00:11:22:33:44:55\",\"Hall \"\"A\"\"\"\r\n\"66:77:88:99:AA:BB\",\"会議室\"\r\n");
    AlarmDialog dialog({kListName, "1"});
    QTreeWidget* view = list(dialog);
    ASSERT_EQ(view->topLevelItemCount(), 2);
    EXPECT_EQ(view->topLevelItem(0)->text(0), "00:11:22:33:44:55");
    EXPECT_EQ(view->topLevelItem(0)->text(1), "Hall \"A\"");
    EXPECT_EQ(view->topLevelItem(1)->text(1), QString::fromUtf8("会議室"));
    // Building the dialog alone has taken the file: it is gone before show() is ever called, and
    // listRemoved reports it.
    EXPECT_FALSE(fs::exists(kListName));
    EXPECT_TRUE(dialog.listRemoved());
    // Removal worked, so no error box was made.
    EXPECT_EQ(notDeletedBox(dialog), nullptr);
    // The close timer already runs before the window is shown.
    EXPECT_TRUE(dialog.closeTimerActive());
    // The date and time of opening, "yyyy/MM/dd HH:mm:ss".
    EXPECT_EQ(labelText(dialog, "dateTime").size(), 19);
}

TEST_F(AlarmDialogTest, PathArgumentIsRefusedButTheWindowStillClosesByItself)
{
    // A name with a directory part is refused. Nothing is listed and the file stays, yet the close
    // timer still runs.
    fs::create_directory("sub");
    const std::string inSub = std::string("sub/") + kListName;
    ListFolder::write(inSub, "\"m\",\"n\"\r\n");
    AlarmDialog dialog({inSub, "1"});
    EXPECT_EQ(list(dialog)->topLevelItemCount(), 0);
    EXPECT_TRUE(fs::exists(inSub));
    EXPECT_FALSE(dialog.listRemoved());
    EXPECT_TRUE(dialog.closeTimerActive());

    // The error box becomes visible only after the dialog is shown. qWaitFor keeps events turning
    // until then, for up to ten seconds.
    dialog.show();
    QMessageBox* box = notDeletedBox(dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }, 10000));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->text(), "The list file could not be deleted.");
}

TEST_F(AlarmDialogTest, TimerClosesTheWindow)
{
    // Once with its list file, once without: the timer runs either way.
    for (const bool withFile : {true, false}) {
        if (withFile)
            ListFolder::write(kListName, "\"m\",\"n\"\r\n");
        // With an empty name nothing is read. The second argument sets the close timer to 50 ms,
        // so each pass ends quickly.
        AlarmDialog dialog({withFile ? kListName : "", "1"}, 50ms);
        // No wait for the window to be exposed: under load the short timer may
        // already have closed it by then. Events run only inside qWaitFor.
        dialog.show();
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 10000)) << withFile;
        // Closing by the timer leaves the same Accepted result as OK.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

TEST_F(AlarmDialogTest, OkEscAndCloseBoxCloseTheWindow)
{
    // Each way of closing is paired with the result it must leave: OK and Enter accept, while Esc
    // and the close box reject.
    struct Way {
        const char* name;
        std::function<void(AlarmDialog&)> close;
        int result;
    };
    const Way ways[] = {
        {"OK", [](AlarmDialog& d) { QTest::mouseClick(okButton(d), Qt::LeftButton); }, QDialog::Accepted},
        {"Enter", [](AlarmDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, QDialog::Accepted},
        {"Esc", [](AlarmDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected},
        {"close box", [](AlarmDialog& d) { d.close(); }, QDialog::Rejected},
    };
    for (const auto& way : ways) {
        // Enter reaches OK because OK is the default button, which the window flags test checks.
        ListFolder::write(kListName, "");
        AlarmDialog dialog({kListName, "1"});
        dialog.show();
        // Here nothing closes the window before the chosen way does, so, unlike in the timer test,
        // it is safe to wait until the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        way.close(dialog);
        EXPECT_FALSE(dialog.isVisible()) << way.name;
        EXPECT_EQ(dialog.result(), way.result) << way.name;
    }
}

TEST_F(AlarmDialogTest, StaysOnTopWithoutMinimizeOrMaximize)
{
    // An empty name is enough, since only flags and widget settings are checked.
    AlarmDialog dialog({"", "1"});
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(okButton(dialog)->isDefault());
    EXPECT_EQ(list(dialog)->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(list(dialog)->header()->sectionsClickable());
}

} // namespace
