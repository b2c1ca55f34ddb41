// About: the product name, the version and the legal notice.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vanta {

class About final : public QDialog {
    Q_OBJECT

public:
    explicit About(QWidget* parent = nullptr);
    ~About() override;

public slots:
    void BtnOk_Click();

private:
    // Each control carries its name as its object name.
    QLabel* LblAppAbout = nullptr;
    QPushButton* BtnOk = nullptr;
};

} // namespace vanta
