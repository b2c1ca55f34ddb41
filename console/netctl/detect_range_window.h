// frmDeviceRange: the modal window in which the operator edits the sixteen
// detection ranges (DevRangeSetting.csv, detect_range_file.h), stores them
// with OK, or stores them and searches the LAN at once with the search button.
#pragma once

#include "console/netctl/detect_range_file.h"
#include "console/netctl/detect_range_texts.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vanta {

class frmDeviceRange final : public QDialog {
    Q_OBJECT

public:
    // `search` is the main window's projector search (MenuAutoDet_Click).
    explicit frmDeviceRange(std::function<void()> search, QWidget* parent = nullptr);
    ~frmDeviceRange() override;

    void SetCaptionJp();
    void SetCaptionEn();

    // The rows as the boxes hold them.
    DevRangeRows rows() const;

    // ---- Handlers
    void BtnSet_Click();
    void BtnCansel_Click();
    void BtnSearch_Click();

    bool SkipSearch() const { return skipSearch_; }

protected:
    void reject() override;

private:
    void buildControls();
    void applyTexts(const DevRangeTexts& t);
    void applyAccessibleNames();
    void loadRows();

    // Row r's check box is named chkDeviceRange<r>, its boxes txtIp1_<r> to
    // txtIp5_<r>.
    std::array<QCheckBox*, platform::kRangeRows> chkDeviceRange{};
    std::array<std::array<QLineEdit*, kDevRangeBoxes>, platform::kRangeRows> txtIp{}; // txtIp1..txtIp5 per row
    QLabel* lblEnabled = nullptr;
    QLabel* lblStartIP = nullptr;
    QLabel* lblEndIP = nullptr;
    QPushButton* BtnSet = nullptr;
    QPushButton* BtnCansel = nullptr;
    QPushButton* BtnSearch = nullptr;

    std::function<void()> search_;
    // The file as loaded, with the rows as the boxes showed them then.
    DevRangeLoad loaded_;
    bool searchMode_ = false;
    bool skipSearch_ = false;
};

// Shows a new window modally.
void showDeviceRange(std::function<void()> search, QWidget* parent);

} // namespace vanta
