// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit5.h"

#include "core/AtomicFileWrite.h"
#include "core/Errors.h"
#include "core/LogLines.h"
#include "core/Plan.h"
#include "ui/AccessibleNames.h"
#include "ui/FormLayout.h"
#include "ui/HandlerGuard.h"
#include "ui/MemoFile.h"
#include "ui/Unit1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextBlock>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace vok::ui {

namespace {

const QString LfBreak = QStringLiteral("\n");
const QString CrLfBreak = QStringLiteral("\r\n");

// A plan is a few lines; a file far larger is not one, and is not loaded into the editor.
constexpr std::size_t MostPlanBytes = 1024 * 1024;

// Whether a plan file is there, or nothing is (a dangling link included). Anything else is no
// plan: a folder or device cannot hold one, and opening a FIFO would wait for ever for another
// program. Raises VokError.
bool PlanFileThere(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return false;
        }
        throw FileError(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw VokError("not a file");
    }
    return true;
}

// The file's bytes as they are; nullopt when there is none.
std::optional<std::string> PlanFileBytes(const std::string& path) {
    std::string bytes;
    try {
        if (!PlanFileThere(path)) {
            return std::nullopt;
        }
        ForEachChunk(path, [&bytes](std::string_view chunk) {
            if (chunk.size() > MostPlanBytes - bytes.size()) {
                throw VokError("larger than " + std::to_string(MostPlanBytes) + " bytes");
            }
            bytes.append(chunk);
            return true;
        });
    } catch (const VokError& error) {
        throw VokError("'" + path + "' cannot be read (" + error.Message() + ")");
    }
    return bytes;
}

void WritePlanFile(const std::string& path, std::string_view text) {
    try {
        PlanFileThere(path);
        ReplaceFileContents(path, text);
    } catch (const VokError& error) {
        throw VokError("The plan cannot be saved in '" + path + "' (" + error.Message() + ")");
    }
}

// A plan file is UTF-8 text, as TOML is, and so are the plan's words. A file that is not (a
// plan the tally refuses) shows its stray bytes as U+FFFD, for the user to mend.
QString FromUtf8(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace

const std::array<TForm5::Sheet, 1> TForm5::Sheets{{
    {"Plan", &TForm5::PlanSheet, &TForm5::BuildPlanSheet, &TForm5::FillPlanSheet},
}};

TForm5::TForm5(TForm1& form1) : form1_(form1), lineBreak_(LfBreak) {
    setWindowTitle(QStringLiteral("Period"));
    PlaceWindow(*this, 230, 110, 520, 420);
}

void TForm5::setVisible(bool visible) {
    if (visible && !TabsBuilt()) {
        BuildTabs();
    }
    QDialog::setVisible(visible);
}

void TForm5::BuildTabs() {
    PageControl1 = new QTabWidget(this);
    Place(*PageControl1, 8, 8, 496, 344);
    for (const Sheet& sheet : Sheets) {
        auto* page = new QWidget(PageControl1);
        this->*sheet.Page = page;
        (this->*sheet.Build)(*page);
        PageControl1->addTab(page, QString::fromLatin1(sheet.Caption));
    }
    CloseButton = MakeButton(*this, QStringLiteral("Close"), 407, 360, 97, 25);
    SetTabOrder({PageControl1, PlanText, Save, CloseButton});
    ConnectHandler(form1_.ThePlatform(), CloseButton, &QPushButton::clicked, this,
                   &TForm5::CloseButtonClick);
}

void TForm5::BuildPlanSheet(QWidget& page) {
    PlanLabel = MakeLabel(page, QStringLiteral("Plan in effect"), 8, 8);
    PlanWords = new QLabel(&page);
    Place(*PlanWords, 8, 24, 474, 64);
    PlanWords->setTextFormat(Qt::PlainText); // an error may quote the file
    PlanWords->setWordWrap(true);
    PlanWords->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlanWords->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PlanWords->setAccessibleDescription(QStringLiteral("Plan in effect"));
    FileLabel =
        MakeLabel(page, QStringLiteral("Plan file (%1)").arg(FromUtf8(PlanFileName)), 8, 96);
    PlanText = new QPlainTextEdit(&page);
    Place(*PlanText, 8, 112, 474, 164, 13);
    PlanText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PlanText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab leaves the editor, so the keyboard reaches Save; a plan needs no tab characters.
    PlanText->setTabChangesFocus(true);
    NameAfterCaptions(*PlanText, {FileLabel});
    Save = MakeButton(page, QStringLiteral("Save"), 8, 284, 97, 25);
    page.setFocusProxy(PlanText);
    ConnectHandler(form1_.ThePlatform(), Save, &QPushButton::clicked, this, &TForm5::SaveClick);
}

std::string TForm5::PlanPath() const {
    return PlanPathBeside(form1_.Shared.LogFileName);
}

void TForm5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        Guarded(form1_.ThePlatform(), [this] { FormShow(); });
    }
}

void TForm5::keyPressEvent(QKeyEvent* event) {
    // The window closes only through its button and its title bar: Escape would throw the
    // user's edits away without a word.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm5::FormShow() {
    // Shown again, a window gives the focus back to where it was left; each opening starts in
    // the open tab.
    PageControl1->currentWidget()->setFocus(Qt::OtherFocusReason);
    for (const Sheet& sheet : Sheets) {
        (this->*sheet.Fill)();
    }
}

void TForm5::FillPlanSheet() {
    LoadPlanText();
    ShowPlanInEffect();
}

void TForm5::LoadPlanText() {
    loadFailure_ = nullptr;
    std::optional<std::string> bytes;
    try {
        bytes = PlanFileBytes(PlanPath());
    } catch (...) {
        loadFailure_ = std::current_exception();
    }
    PlanText->setReadOnly(loadFailure_ != nullptr);
    Save->setEnabled(loadFailure_ == nullptr);
    if (loadFailure_) {
        PlanText->clear();
        return;
    }
    // The editor holds a paragraph for each line; the file's own line ends are put back at
    // Save, so a plan saved unchanged keeps its bytes.
    QString text = FromUtf8(bytes ? *bytes : PlanTemplateText());
    lineBreak_ = text.contains(CrLfBreak) ? CrLfBreak : LfBreak;
    text.replace(CrLfBreak, LfBreak);
    PlanText->setPlainText(text);
}

void TForm5::ShowPlanInEffect() {
    QString text;
    try {
        if (loadFailure_) {
            std::rethrow_exception(loadFailure_);
        }
        text = FromUtf8(PlanInWords(ReadPlanFile(PlanPath())));
    } catch (const VokError& error) {
        // The window is where a bad plan is mended: it says what is wrong instead of the plan.
        text = FromUtf8(ErrorReportText(error.Message()));
    }
    PlanWords->setText(text);
}

void TForm5::SaveClick() {
    if (loadFailure_) {
        std::rethrow_exception(loadFailure_);
    }
    const std::string text = ToUtf8(MemoText(*PlanText, lineBreak_));
    // Checked whole before anything is written: a plan refused leaves the file as it was.
    try {
        ParsePlan(text);
    } catch (const PlanError& error) {
        PutCursorWhereTheErrorIs(error.Message());
        throw;
    }
    WritePlanFile(PlanPath(), text);
    ShowPlanInEffect();
    form1_.PlanSaved();
}

void TForm5::PutCursorWhereTheErrorIs(const std::string& message) {
    // "vokplan.toml:3:13: ...": the line and the column, counted from 1.
    static const QRegularExpression Place(QStringLiteral("^[^:]*:([0-9]+):([0-9]+): "));
    const QRegularExpressionMatch found = Place.match(FromUtf8(message));
    if (!found.hasMatch()) {
        return;
    }
    const QTextBlock line = PlanText->document()->findBlockByNumber(found.captured(1).toInt() - 1);
    if (!line.isValid()) {
        return;
    }
    const int column = std::clamp(found.captured(2).toInt() - 1, 0, line.length() - 1);
    QTextCursor cursor(line);
    cursor.setPosition(line.position() + column);
    PlanText->setTextCursor(cursor);
    PlanText->setFocus(Qt::OtherFocusReason);
}

void TForm5::CloseButtonClick() {
    close();
}

} // namespace vok::ui
