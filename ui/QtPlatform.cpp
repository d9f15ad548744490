#include "ui/QtPlatform.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace vok::ui {

namespace {

QString DisplayText(QString text) {
    return text.replace(QStringLiteral("\r\n"), "\n");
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

} // namespace

QtPlatform::QtPlatform() {
    monotonic_.start();
}

DateTime QtPlatform::LocalNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    return DateTime::FromParts({date.year(), date.month(), date.day()},
                               now.time().msecsSinceStartOfDay());
}

std::int64_t QtPlatform::MonotonicMs() {
    return monotonic_.elapsed();
}

DialogAnswer QtPlatform::MessageDlg(const QString& text, DialogKind kind, DialogButtons buttons) {
    QMessageBox box(IconOf(kind), CaptionOf(kind), DisplayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // The default is Yes or OK; Escape and the close button answer Cancel, else No, else OK.
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    switch (buttons) {
    case DialogButtons::Ok:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        break;
    case DialogButtons::YesNo:
        yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        break;
    case DialogButtons::YesCancel:
        yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
        cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(cancel);
        break;
    }
    box.exec();
    const auto* clicked = box.clickedButton();
    if (clicked != nullptr && clicked == yes) {
        return DialogAnswer::Yes;
    }
    if (clicked != nullptr && clicked == ok) {
        return DialogAnswer::Ok;
    }
    if (cancel != nullptr) {
        return DialogAnswer::Cancel;
    }
    return no != nullptr ? DialogAnswer::No : DialogAnswer::Ok;
}

void QtPlatform::ReportError(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, DisplayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

void QtPlatform::Beep() {
    QApplication::beep();
}

void QtPlatform::MinimiseApplication() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isWindow()) {
            window->showMinimized();
        }
    }
}

std::vector<std::string> QtPlatform::Arguments() {
    std::vector<std::string> arguments;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) {
        arguments.push_back(all[i].toLocal8Bit().toStdString());
    }
    return arguments;
}

void QtPlatform::ShowModal(QDialog& dialog) {
    dialog.exec();
}

void QtPlatform::Terminate() {
    QCoreApplication::exit(0);
}

} // namespace vok::ui
