/*
 * Gives the windows what they need from outside through Qt: the local date and time, a millisecond
 * clock started when the object is made, modal message boxes, the error report, the beep,
 * minimising, the command-line arguments, modal showing and ending the event loop. MessageDlg uses
 * three helpers: one maps the dialog kind to a caption and an icon, and one maps the button set to
 * an ordered list of choices. The position of the clicked button in that list gives the answer.
 */
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <vector>

namespace vok::ui {

namespace {

// Message boxes break lines on LF alone, so each CR LF pair becomes one LF: "a\r\nb" shows as two
// lines with no stray CR.
QString DisplayText(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString CaptionOf(DialogKind kind) {
    switch (kind) {
    case DialogKind::Warning:
        return QStringLiteral("Warning");
    case DialogKind::Information:
        return QStringLiteral("Information");
    case DialogKind::Confirm:
        return QStringLiteral("Confirm");
    }
    // Reached only by a value outside the three enumerators, which gets an empty caption.
    return {};
}

QMessageBox::Icon IconOf(DialogKind kind) {
    switch (kind) {
    case DialogKind::Warning:
        return QMessageBox::Warning;
    case DialogKind::Information:
        return QMessageBox::Information;
    case DialogKind::Confirm:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// One button of a box: its label, where the & marks the keyboard mnemonic, its Qt role, and the
// answer it stands for.
struct ButtonChoice {
    QString Text;
    QMessageBox::ButtonRole Role;
    DialogAnswer Answer;
};

// The order of the list matters: MessageDlg makes the first choice the default and the last the
// answer to Escape. For YesNo, Yes is the default and Escape answers No.
std::vector<ButtonChoice> ChoicesOf(DialogButtons buttons) {
    const ButtonChoice yes{QStringLiteral("&Yes"), QMessageBox::YesRole, DialogAnswer::Yes};
    switch (buttons) {
    case DialogButtons::YesNo:
        return {yes, {QStringLiteral("&No"), QMessageBox::NoRole, DialogAnswer::No}};
    case DialogButtons::YesCancel:
        return {yes, {QStringLiteral("Cancel"), QMessageBox::RejectRole, DialogAnswer::Cancel}};
    case DialogButtons::Ok:
        break;
    }
    // Ok, and any value without a case above, gets a single OK button that is both the default and
    // the Escape answer.
    return {{QStringLiteral("OK"), QMessageBox::AcceptRole, DialogAnswer::Ok}};
}

} // namespace

QtPlatform::QtPlatform() {
    // The clock counts from construction, so MonotonicMs gives the milliseconds since this object
    // was made.
    monotonic_.start();
}

DateTime QtPlatform::LocalNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    // The time of day goes in as milliseconds since midnight: 13:05:00.250 gives 46800000 + 300000
    // + 250 = 47100250.
    return DateTime::FromParts({date.year(), date.month(), date.day()},
                               now.time().msecsSinceStartOfDay());
}

std::int64_t QtPlatform::MonotonicMs() {
    return monotonic_.elapsed();
}

DialogAnswer QtPlatform::MessageDlg(const QString& text, DialogKind kind, DialogButtons buttons) {
    // With an active window the box is parented to it and opens over it; with none it is a window
    // of its own.
    QMessageBox box(IconOf(kind), CaptionOf(kind), DisplayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    const std::vector<ButtonChoice> choices = ChoicesOf(buttons);
    std::vector<QPushButton*> added;
    for (const ButtonChoice& choice : choices) {
        added.push_back(box.addButton(choice.Text, choice.Role));
    }
    // The first button is the default; the last answers Escape and the close button.
    box.setDefaultButton(added.front());
    box.setEscapeButton(added.back());
    box.exec();
    // Escape and the title bar's close button count as a click on the Escape button, so a box
    // closed that way still matches an entry here.
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (box.clickedButton() == added[i]) {
            return choices[i].Answer;
        }
    }
    // When no added button was clicked, the answer is the one Escape gives.
    return choices.back().Answer;
}

void QtPlatform::ReportError(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, DisplayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // The one OK button is both default and Escape button, so Enter, Escape and the close button
    // all dismiss the report.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

void QtPlatform::Beep() {
    QApplication::beep();
}

void QtPlatform::MinimiseApplication() {
    // Only visible windows are minimised, because showMinimized would also show a hidden one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isWindow()) {
            window->showMinimized();
        }
    }
}

std::vector<std::string> QtPlatform::Arguments() {
    std::vector<std::string> arguments;
    const QStringList all = QCoreApplication::arguments();
    // Index 0 is the program's name. Each argument is converted to the locale's 8-bit encoding.
    for (qsizetype i = 1; i < all.size(); ++i) {
        arguments.push_back(all[i].toLocal8Bit().toStdString());
    }
    return arguments;
}

void QtPlatform::ShowModal(QDialog& dialog) {
    // Blocks in the dialog's own event loop until the dialog is closed.
    dialog.exec();
}

void QtPlatform::Terminate() {
    // Makes the main event loop return 0 without sending any window a close event.
    QCoreApplication::exit(0);
}

} // namespace vok::ui
