// About: the product name, the version and the legal notice.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace config {

class About final : public QDialog {
    Q_OBJECT

public:
    explicit About(QWidget* parent = nullptr);
    ~About() override;

    // The text of LblAppAbout, lines joined by CR LF as built at load.
    const std::string& aboutText() const { return text_; }

    QLabel* LblAppAbout = nullptr;
    QPushButton* BtnOk = nullptr;

public slots:
    void BtnOk_Click();

private:
    std::string text_;
};

} // namespace config
