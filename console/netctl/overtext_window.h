// The Overtext window frmOvertext: a message of up to 13 lines of 30
// characters with its font, colours, frame line, flashing and place, shown on
// every registered projector and taken off again; closing it always sends
// the stop first.
#pragma once

#include "console/netctl/overtext_lines.h"
#include "console/netctl/overtext_texts.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QVBoxLayout;

namespace vanta {

class frmOvertext final : public QDialog {
    Q_OBJECT

public:
    explicit frmOvertext(QWidget* parent = nullptr);

    void Form_Load();

    void BtnSend_Click();
    void BtnStop_Click();
    void BtnTxtboxclear_Click();
    void BtnExit_Click();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The builders of the constructor, one per area of the window, top left
    // to bottom right.
    QHBoxLayout* buildTitleRow();
    QVBoxLayout* buildTextArea();
    QGroupBox* buildTextGroup();
    QGroupBox* buildFrameGroup();
    QGroupBox* buildLocateGroup();
    QHBoxLayout* buildSendStop();
    void connectHandlers();
    // A label named `labelName` before `field` in a row of a group's grid.
    QLabel* addLabelled(QGridLayout* grid, int row, const char* labelName, QWidget* field);

    // The language set-up: pictures, captions, the controls of the language
    // shown, the tab order.
    void setUpLanguage(int langKind);
    void fillPictures(const OvertextTexts& t);
    void applyTexts(const OvertextTexts& t);
    void Textbox_Change();

    // The box's text as its layout holds it, and the lines it displays.
    struct LaidOutText {
        // Its paragraphs joined by line breaks, a Shift+Enter break counted
        // as one; a position in it is the caret's position in the box.
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    // The one reading of the box: the entry rules check what Send sends.
    LaidOutText laidOutText() const;

    // The choices of the controls as makecommand takes them, the message
    // being `shown`.
    OvertextChoice choice(const std::vector<std::u16string>& shown) const;

    QLabel* lblTitle = nullptr;
    QPushButton* BtnExit = nullptr;
    QLabel* lblTextbox = nullptr;
    QTextEdit* Textbox = nullptr;
    QPushButton* BtnTxtboxclear = nullptr;
    QGroupBox* FrameText = nullptr;
    QLabel* lblColor_Text = nullptr;
    QComboBox* ImageCombo_TextColor = nullptr;
    QLabel* lblFont = nullptr;
    QComboBox* ImageCombo_Font_J = nullptr;
    QComboBox* ImageCombo_Font_E = nullptr;
    QLabel* lblFlash = nullptr;
    QRadioButton* Flash_Yes = nullptr;
    QRadioButton* Flash_No = nullptr;
    QGroupBox* FrameFrame = nullptr;
    QLabel* lblColor_Frame = nullptr;
    QComboBox* ImageCombo_FrameColor = nullptr;
    QLabel* lblPattern = nullptr;
    QComboBox* ImageCombo_Line = nullptr;
    QGroupBox* FrameLocate = nullptr;
    QLabel* lblHorizontal = nullptr;
    QComboBox* Combo_Horizontal = nullptr;
    QLabel* lblVertical = nullptr;
    QComboBox* Combo_Vertical = nullptr;
    QPushButton* BtnSend = nullptr;
    QPushButton* BtnSend1 = nullptr;
    QPushButton* BtnStop = nullptr;
    QPushButton* BtnStop1 = nullptr;

    QComboBox* font_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* stop_ = nullptr;
    CodeTables tables_;
    bool EventEnable = false;
    std::u16string PrevText;
};

} // namespace vanta
