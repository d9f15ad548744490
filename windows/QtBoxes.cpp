// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/QtBoxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace vok::ui {

namespace {

// CR LF pairs become LF, so "a\r\nb" shows as two lines without a stray CR.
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

// One button: its label, with & marking the mnemonic, its Qt role, and the answer it returns.
struct ButtonChoice {
    QString Text;
    QMessageBox::ButtonRole Role;
    DialogAnswer Answer;
};

// The order matters: the last choice answers Escape and the close button, and the first is the
// default except for YesNoCancel. YesNoCancel gives Yes, No, Cancel, and Cancel is both the
// default and the Escape answer.
std::vector<ButtonChoice> ChoicesOf(DialogButtons buttons) {
    const ButtonChoice yes{QStringLiteral("&Yes"), QMessageBox::YesRole, DialogAnswer::Yes};
    const ButtonChoice no{QStringLiteral("&No"), QMessageBox::NoRole, DialogAnswer::No};
    const ButtonChoice cancel{QStringLiteral("Cancel"), QMessageBox::RejectRole,
                              DialogAnswer::Cancel};
    switch (buttons) {
    case DialogButtons::YesNo:
        return {yes, no};
    case DialogButtons::YesCancel:
        return {yes, cancel};
    case DialogButtons::YesNoCancel:
        return {yes, no, cancel};
    case DialogButtons::Ok:
        break;
    }
    // Ok, and any value without a case above, gets one OK button.
    return {{QStringLiteral("OK"), QMessageBox::AcceptRole, DialogAnswer::Ok}};
}

} // namespace

DialogAnswer QtBoxes::MessageDlg(const QString& text, DialogKind kind, DialogButtons buttons) {
    QMessageBox box(IconOf(kind), CaptionOf(kind), DisplayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText); // a log word such as "<b>5</b>" is shown as it is
    const std::vector<ButtonChoice> choices = ChoicesOf(buttons);
    std::vector<QPushButton*> added;
    for (const ButtonChoice& choice : choices) {
        added.push_back(box.addButton(choice.Text, choice.Role));
    }
    // The first button is the default (Cancel where Yes and No both lose something); the last
    // answers Escape and the close button.
    box.setDefaultButton(buttons == DialogButtons::YesNoCancel ? added.back() : added.front());
    box.setEscapeButton(added.back());
    box.exec();
    // A box closed by Escape or by its close button reports the Escape button as clicked, so the
    // loop maps that to the last choice.
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (box.clickedButton() == added[i]) {
            return choices[i].Answer;
        }
    }
    // Falls back to the Escape answer when no added button was clicked.
    return choices.back().Answer;
}

void QtBoxes::ReportError(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, DisplayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Plain text, so a message that quotes a file's contents is never read as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

std::optional<QString> QtBoxes::SaveFileName(QWidget& parent, const QString& caption,
                                             const QString& suggestedName) {
    // Two filters separated by ";;". The CSV filter comes first and is selected when the dialog
    // opens.
    const QString name = QFileDialog::getSaveFileName(
        &parent, caption, suggestedName, QStringLiteral("CSV files (*.csv);;All files (*)"));
    // A cancelled dialog returns an empty name, so an empty name means the user cancelled.
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name;
}

} // namespace vok::ui
