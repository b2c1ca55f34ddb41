// The alert dialog: lists the projectors of one list file, stays above other
// windows and closes by itself after ten minutes.
#pragma once

#include "watch/alarmpane/lost_list.h"

#include <QDialog>

#include <chrono>

class QLabel;
class QMessageBox;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace alarmpane {

class AlarmDialog : public QDialog {
    Q_OBJECT

public:
    // closeAfter is the product's ten minutes; tests pass a shorter time.
    explicit AlarmDialog(const Arguments& args, std::chrono::milliseconds closeAfter = kCloseAfter,
                         QWidget* parent = nullptr);

    bool listRemoved() const { return listRemoved_; }
    bool closeTimerActive() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeControls();
    void fill(const Arguments& args);

    QLabel* message_ = nullptr;
    QLabel* dateTime_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QTimer* closeTimer_ = nullptr;
    QMessageBox* notDeletedBox_ = nullptr;
    bool listRemoved_ = false;
    bool shownOnce_ = false;
};

} // namespace alarmpane
