#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vok::ui {

class TForm1;

// The help window: title, version and release date, and the read-me file.
class TForm4 : public QWidget {
public:
    explicit TForm4(TForm1& form1);

    void FormShow();
    void Button1Click();

    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TForm1& form1_;
};

} // namespace vok::ui
