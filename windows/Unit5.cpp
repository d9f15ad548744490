// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Unit5.h"

#include "core/AtomicFileWrite.h"
#include "core/Errors.h"
#include "core/LogCsv.h"
#include "core/LogHistory.h"
#include "core/LogLines.h"
#include "core/PastPeriods.h"
#include "core/Plan.h"
#include "session/Latin1Text.h"
#include "windows/HandlerGuard.h"
#include "windows/widgets/AccessibleNames.h"
#include "windows/widgets/ChartFigures.h"
#include "windows/widgets/FormLayout.h"
#include "windows/widgets/MemoFile.h"
#include "windows/widgets/PlanEditor.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace vok::ui {

namespace {

const QString LfBreak = QStringLiteral("\n");
const QString CrLfBreak = QStringLiteral("\r\n");

// Whether a plan file is there to be written over, or nothing is (a dangling link included).
// Anything else cannot take a plan: a folder or device cannot hold one, and writing a FIFO
// would wait for ever for another program. Raises VokError.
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

// Why the editor cannot take the file at path, from its read's failure: nothing for a dangling
// link, which the editor takes for no file yet and whose target Save makes. A file too long is
// refused in the plan's own words.
std::exception_ptr EditorFailure(const std::exception_ptr& readFailure, const std::string& path) {
    if (!readFailure) {
        return nullptr;
    }
    try {
        std::rethrow_exception(readFailure);
    } catch (const PlanFileError& error) {
        if (error.ErrorNumber() == ENOENT) {
            return nullptr;
        }
        const std::string reason = error.NotAFile() ? "not a file" : error.Message();
        return std::make_exception_ptr(VokError("'" + path + "' cannot be read (" + reason + ")"));
    } catch (...) {
        return std::current_exception();
    }
}

void WritePlanFile(const std::string& path, std::string_view text) {
    try {
        PlanFileThere(path);
        ReplaceFileContents(path, text);
    } catch (const VokError& error) {
        throw VokError("The plan cannot be saved in '" + path + "' (" + error.Message() + ")");
    }
}

std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// A label for figures and sentences of the window's own: plain text, as it may quote a file,
// wrapped to the window's width and selectable.
QLabel* MakeTextLabel(QWidget& page) {
    auto* label = new QLabel(&page);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // As high as its text at the window's width: the room left goes to the chart.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

// A row of controls at the left and buttons at the right of a tab or the window.
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> left,
                       std::initializer_list<QWidget*> right) {
    auto* row = new QHBoxLayout;
    for (QWidget* control : left) {
        row->addWidget(control);
    }
    row->addStretch(1);
    for (QWidget* control : right) {
        row->addWidget(control);
    }
    return row;
}

// The module's chart, named for screen readers; without the module, a label in its place that
// says why there is no chart, so that the figures around it still stand. Screen readers read
// the label's own text.
template <typename Data>
QWidget* MakeChart(QWidget& page, const LoadedChartModule& module,
                   charts::Chart<Data>* (*const charts::ChartModule::*make)(QWidget&),
                   charts::Chart<Data>*& made, const QString& name) {
    if (module.Module != nullptr) {
        made = (module.Module->*make)(page);
        made->View().setAccessibleName(name);
        made->View().setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return &made->View();
    }
    QLabel* reason = MakeTextLabel(page);
    reason->setText(
        QStringLiteral("The chart cannot be shown: %1").arg(QString::fromUtf8(module.Failure)));
    return reason;
}

} // namespace

// The figures a user opens the window for come first; the plan, set once, last.
const std::array<TForm5::Sheet, 3> TForm5::Sheets{{
    {"This period", &TForm5::ThisPeriodSheet, &TForm5::BuildThisPeriodSheet,
     &TForm5::FillThisPeriodSheet},
    {"Past periods", &TForm5::PastPeriodsSheet, &TForm5::BuildPastPeriodsSheet,
     &TForm5::FillPastPeriodsSheet},
    {"Plan", &TForm5::PlanSheet, &TForm5::BuildPlanSheet, &TForm5::FillPlanSheet},
}};

TForm5::TForm5(WindowSeams& seams, CallSession& session, std::string chartModulePath,
               std::function<void()> planSaved)
    : seams_(seams), session_(session), planSaved_(std::move(planSaved)),
      chartModulePath_(std::move(chartModulePath)), lineBreak_(LfBreak) {
    setWindowTitle(QStringLiteral("Period"));
    PlaceWindow(*this, 230, 110, 520, 540);
    session_.Watch(*this);
}

TForm5::~TForm5() {
    session_.Unwatch(*this);
}

void TForm5::setVisible(bool visible) {
    if (visible && !TabsBuilt()) {
        BuildTabs();
    }
    QDialog::setVisible(visible);
}

void TForm5::BuildTabs() {
    // Qt Charts is loaded here, at the first opening, never at start-up.
    charts_ = LoadChartModule(chartModulePath_);
    // Laid out by Qt, so the window fits any screen and its charts take the room it grows by.
    PageControl1 = new QTabWidget(this);
    PageControl1->setUsesScrollButtons(true);
    for (const Sheet& sheet : Sheets) {
        auto* page = new QWidget(PageControl1);
        this->*sheet.Page = page;
        (this->*sheet.Build)(*page);
        PageControl1->addTab(page, QString::fromLatin1(sheet.Caption));
    }
    CloseButton = MakeButton(*this, QStringLiteral("Close"), 0, 0, 97, 25);
    WrittenTo = MakeTextLabel(*this); // the file's name is the user's
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(WrittenTo, 1);
    bottom->addWidget(CloseButton, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    SetTabOrder({PageControl1, Export, ExportAll, PlanText, Save, CloseButton});
    // A tab of figures alone gives the focus to the tabs themselves.
    ThisPeriodSheet->setFocusProxy(PageControl1);
    PastPeriodsSheet->setFocusProxy(PageControl1);
    ConnectHandler(seams_, CloseButton, &QPushButton::clicked, this, &TForm5::CloseButtonClick);
}

void TForm5::BuildPlanSheet(QWidget& page) {
    PlanLabel = new QLabel(QStringLiteral("Plan in effect"), &page);
    PlanWords = MakeTextLabel(page); // an error may quote the file
    PlanWords->setAccessibleDescription(QStringLiteral("Plan in effect"));
    FileLabel =
        new QLabel(QStringLiteral("Plan file (%1)").arg(QString::fromUtf8(PlanFileName)), &page);
    PlanText = new PlanEditor(page);
    UseFixedWidthFont(*PlanText);
    PlanText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PlanText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab leaves the editor, so the keyboard reaches Save; a plan needs no tab characters.
    PlanText->setTabChangesFocus(true);
    NameAfterCaptions(*PlanText, {FileLabel});
    Save = MakeButton(page, QStringLiteral("Save"), 0, 0, 97, 25);
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(PlanLabel);
    layout->addWidget(PlanWords);
    layout->addWidget(FileLabel);
    layout->addWidget(PlanText, 1);
    layout->addLayout(ButtonRow({Save}, {}));
    page.setFocusProxy(PlanText);
    ConnectHandler(seams_, Save, &QPushButton::clicked, this, &TForm5::SaveClick);
}

std::string TForm5::PlanPath() const {
    return session_.Files().PlanPath();
}

void TForm5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        Guarded(seams_, [this] { FormShow(); });
    }
}

void TForm5::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        Guarded(seams_, [this] { EscapePressed(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm5::EscapePressed() {
    // Escape closes the window, but does not throw the user's edits away without a word.
    if (PlanText->document()->isModified() &&
        seams_.Boxes.MessageDlg(
            QStringLiteral("The plan has changes that are not saved. Close the window and lose "
                           "them?"),
            DialogKind::Confirm, DialogButtons::YesNo) != DialogAnswer::Yes) {
        return;
    }
    close();
}

void TForm5::SayWrittenTo(const QString& what, const std::string& path) {
    const QString shown = QFileInfo(QFile::decodeName(path.c_str())).absoluteFilePath();
    WrittenTo->setText(what.arg(shown));
}

void TForm5::FormShow() {
    // Shown again, a window gives the focus back to where it was left; each opening starts in
    // the open tab.
    PageControl1->currentWidget()->setFocus(Qt::OtherFocusReason);
    WrittenTo->clear();
    for (const Sheet& sheet : Sheets) {
        (this->*sheet.Fill)();
    }
}

void TForm5::FillPlanSheet() {
    // Read once for both: a save elsewhere between two reads would show one plan in the editor
    // and another in the words.
    const PlanRead read = ReadPlan();
    LoadPlanText(read);
    ShowPlanInEffect(read);
}

TForm5::PlanRead TForm5::ReadPlan() const {
    // By the reader every count of the log uses.
    try {
        return {ReadPlanText(PlanPath()), nullptr};
    } catch (...) {
        return {std::nullopt, std::current_exception()};
    }
}

void TForm5::LoadPlanText(const PlanRead& read) {
    loadFailure_ = EditorFailure(read.Failure, PlanPath());
    PlanText->setReadOnly(loadFailure_ != nullptr);
    Save->setEnabled(loadFailure_ == nullptr);
    if (loadFailure_) {
        PlanText->clear();
        return;
    }
    // A plan file is UTF-8 text, as TOML is, and so are the plan's words; a file that is not (a
    // plan the tally refuses) shows its stray bytes as U+FFFD, for the user to mend. The editor
    // holds a paragraph for each line; the file's own line ends are put back at Save, so a plan
    // saved unchanged keeps its bytes.
    QString text = QString::fromUtf8(read.Text ? *read.Text : PlanTemplateText());
    lineBreak_ = text.contains(CrLfBreak) ? CrLfBreak : LfBreak;
    text.replace(CrLfBreak, LfBreak);
    PlanText->setPlainText(text);
    PlanText->document()->setModified(false); // the file's own text: nothing to lose yet
}

void TForm5::ShowPlanInEffect(const PlanRead& read) {
    QString text;
    try {
        // The editor's reason first; a dangling link is not found, as the tally says.
        if (loadFailure_) {
            std::rethrow_exception(loadFailure_);
        }
        if (read.Failure) {
            std::rethrow_exception(read.Failure);
        }
        text = QString::fromUtf8(PlanInWords(PlanOfFileText(read.Text)));
    } catch (const VokError& error) {
        // The window is where a bad plan is mended: it says what is wrong instead of the plan,
        // and marks where in the editor, which holds the file's text.
        text = QString::fromUtf8(ErrorReportText(error.Message()));
        if (const auto* planError = dynamic_cast<const PlanError*>(&error)) {
            MarkWhereTheErrorIs(*planError);
        }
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
        RefuseLongerThanAPlan(text.size());
        ParsePlan(text);
    } catch (const PlanError& error) {
        MarkWhereTheErrorIs(error);
        PlanText->setFocus(Qt::OtherFocusReason);
        throw;
    }
    WritePlanFile(PlanPath(), text);
    PlanText->document()->setModified(false);
    SayWrittenTo(QStringLiteral("Plan saved in %1"), PlanPath());
    ShowPlanInEffect({text, nullptr});
    planSaved_();
}

void TForm5::MarkWhereTheErrorIs(const PlanError& error) {
    if (!error.Place()) {
        return; // an error of the whole file
    }
    // Places in a text of at most MostPlanBytes fit an int.
    const auto asInt = [](std::uint32_t n) {
        return static_cast<int>(std::min<std::uint32_t>(n, std::numeric_limits<int>::max()));
    };
    const int lineNumber = asInt(error.Place()->Line);
    const int columnNumber = asInt(error.Place()->Column);
    PlanText->MarkError(lineNumber, columnNumber);
    const QTextBlock line = PlanText->document()->findBlockByNumber(lineNumber - 1);
    if (!line.isValid()) {
        return;
    }
    // The cursor may stand after the line's last character, where a value is missing.
    const int column = std::clamp(columnNumber - 1, 0, line.length() - 1);
    QTextCursor cursor(line);
    cursor.setPosition(line.position() + column);
    PlanText->setTextCursor(cursor);
}

void TForm5::CloseButtonClick() {
    close();
}

void TForm5::BuildThisPeriodSheet(QWidget& page) {
    PaceFigures = MakeTextLabel(page); // an error may quote the log
    PaceFigures->setAccessibleDescription(QStringLiteral("This period"));
    PaceWarningIcon = new QLabel(&page);
    PaceWarningIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    PaceWarningIcon->setAccessibleName(QStringLiteral("Warning"));
    Projection = MakeTextLabel(page);
    UndatedFigure = MakeTextLabel(page);
    UndatedFigure->setTextInteractionFlags(Qt::NoTextInteraction);
    BuildPeriodChart(page);
    Export = MakeButton(page, QStringLiteral("Export…"), 0, 0, 90, 25);
    auto* pace = new QHBoxLayout;
    pace->addWidget(PaceWarningIcon, 0, Qt::AlignTop);
    pace->addWidget(Projection, 1);
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(PaceFigures);
    layout->addLayout(pace);
    layout->addWidget(PeriodChart, 1);
    layout->addLayout(ButtonRow({UndatedFigure}, {Export}));
    ConnectHandler(seams_, Export, &QPushButton::clicked, this, &TForm5::ExportClick);
}

void TForm5::BuildPeriodChart(QWidget& page) {
    PeriodChart = MakeChart(page, charts_, &charts::ChartModule::MakePeriodChart, periodChart_,
                            QStringLiteral("Chart of the period"));
}

void TForm5::FillThisPeriodSheet() {
    ReadLogDays();
    ShowPace();
}

void TForm5::LogTallied() {
    // A window not showing reads the log when it is opened again.
    if (!TabsBuilt() || !isVisible()) {
        return;
    }
    runningCallVoks_ = 0;
    FillThisPeriodSheet();
    // The past periods' own figures hold; whether they are over an allowance depends on a plan.
    if (pastShownByPlan_ == PlanFailure().empty()) {
        return;
    }
    FillPastPeriodsSheet();
}

const std::string& TForm5::PlanFailure() const {
    return session_.PlanFailure();
}

void TForm5::CallTicked(const CallUse& use) {
    if (!TabsBuilt() || !isVisible() || use.VoksUsed == runningCallVoks_) {
        return;
    }
    runningCallVoks_ = use.VoksUsed;
    ShowPace();
}

void TForm5::ReadLogDays() {
    days_ = {};
    // Without a plan the main window counts by there are no figures to show.
    if (!PlanFailure().empty()) {
        return;
    }
    days_ = ReadPaceDays(session_.Files().LogPath(), seams_.Clock.LocalNow().Date());
}

void TForm5::ShowPace() {
    if (!PlanFailure().empty() || !days_.Log) {
        // The plan's error is UTF-8, as its file; the log's quotes the log's own bytes. The tab
        // says why it has no figures.
        PaceFigures->setText(!PlanFailure().empty() ? QString::fromUtf8(PlanFailure())
                                                    : FromBytes(ErrorReportText(days_.Failure)));
        Projection->clear();
        PaceWarningIcon->hide();
        UndatedFigure->clear();
        PeriodChart->hide();
        return;
    }
    // The main window's plan: every tally that changes it reads the log by day again here.
    const PeriodPace pace = PaceOf(days_.Log->Use, days_.Log->Sum, session_.TalliedPlan(),
                                   seams_.Clock.LocalNow().Date(), runningCallVoks_);
    QStringList lines;
    for (const std::string& line : PaceLines(pace)) {
        lines.append(QString::fromUtf8(line));
    }
    PaceFigures->setText(lines.join(QStringLiteral("\n")));
    const bool ahead = PaceRunsAhead(pace);
    PaceWarningIcon->setVisible(ahead);
    Projection->setText(QString::fromUtf8(ProjectionText(pace)));
    UndatedFigure->setText(pace.UndatedLines != 0
                               ? QStringLiteral("Not dated:\n%1 Voks").arg(pace.UndatedUnits)
                               : QString());
    PeriodChart->setVisible(pace.Period.has_value());
    if (pace.Period) {
        ShowPeriodChart(pace);
    }
}

void TForm5::ShowPeriodChart(const PeriodPace& pace) {
    if (periodChart_ != nullptr) {
        periodChart_->Show(PeriodChartOf(pace));
    }
    PeriodChart->setAccessibleDescription(QString::fromUtf8(PeriodChartText(pace)));
}

namespace {

QString PeriodDatesText(const PastPeriod& period) {
    if (!period.First || !period.Last) {
        return QStringLiteral("no calls");
    }
    return QString::fromUtf8(DateText(*period.First) + " to " + DateText(*period.Last));
}

QString DurationText(std::int64_t ms) {
    return QString::fromUtf8(ElapsedText(ms));
}

} // namespace

void TForm5::BuildPastPeriodsSheet(QWidget& page) {
    PeriodList = new QTableWidget(0, 7, &page);
    PeriodList->setHorizontalHeaderLabels({QStringLiteral("Calls from – to"),
                                           QStringLiteral("Voks used"), QStringLiteral("Calls"),
                                           QStringLiteral("Total"), QStringLiteral("Longest"),
                                           QStringLiteral("Over"), QStringLiteral("File")});
    PeriodList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PeriodList->setSelectionBehavior(QAbstractItemView::SelectRows);
    PeriodList->verticalHeader()->hide();
    PeriodList->setAccessibleName(QStringLiteral("Past periods"));
    PastChart = MakeChart(page, charts_, &charts::ChartModule::MakePastChart, pastChart_,
                          QStringLiteral("Chart of the past periods"));
    ExportAll = MakeButton(page, QStringLiteral("Export…"), 0, 0, 90, 25);
    NoPastPeriod = MakeTextLabel(page);
    NoPastPeriod->setText(QStringLiteral(
        "No period is kept yet. Reset Log closes the period: the log is kept in the folder "
        "history beside it, and listed here with its figures and a bar in the chart."));
    NoPastChart = MakeTextLabel(page);
    NoPastChart->setText(QStringLiteral("No chart: none of the kept periods can be read."));
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(NoPastPeriod);
    layout->addWidget(PeriodList, 1);
    layout->addWidget(PastChart, 2);
    layout->addWidget(NoPastChart);
    layout->addLayout(ButtonRow({}, {ExportAll}));
    ConnectHandler(seams_, ExportAll, &QPushButton::clicked, this, &TForm5::ExportAllClick);
}

void TForm5::FillPastPeriodsSheet() {
    const std::vector<PastPeriod> periods =
        ReadPastPeriods(session_.Files().HistoryPath(), session_.Files().OldLogPath(),
                        seams_.Clock.LocalNow().Date());
    const std::int32_t allowance = session_.TalliedPlan().Allowance;
    // Without a plan the periods' own figures stand, but none is over an allowance.
    pastShownByPlan_ = PlanFailure().empty();
    PeriodList->clearSpans();
    PeriodList->setRowCount(static_cast<int>(periods.size()) + (pastShownByPlan_ ? 0 : 1));
    int row = 0;
    if (!pastShownByPlan_) {
        PeriodList->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(PlanFailure())));
        PeriodList->setSpan(row, 0, 1, 7);
        ++row;
    }
    for (const PastPeriod& period : periods) {
        const auto cell = [this, row](int column, const QString& text) {
            PeriodList->setItem(row, column, new QTableWidgetItem(text));
        };
        cell(6, FileNameText(period.Path));
        if (!period.Error.empty()) {
            // Never hidden: the row says what is wrong with the file.
            cell(0, QString::fromUtf8(period.Error));
            PeriodList->setSpan(row, 0, 1, 6);
            ++row;
            continue;
        }
        cell(0, PeriodDatesText(period));
        cell(1, QString::number(period.VoksUsed()));
        cell(2, QString::number(period.Calls));
        cell(3, DurationText(period.TotalCallMs));
        cell(4, DurationText(period.LongestCallMs));
        cell(5, pastShownByPlan_ && period.OverAllowance(allowance) ? QStringLiteral("over")
                                                                    : QString());
        ++row;
    }
    // With nothing to list, the tab says how a period comes here, and with nothing to draw, why,
    // instead of empty frames. The chart draws the allowance: not without a plan.
    const bool anyBar = std::any_of(periods.begin(), periods.end(),
                                    [](const PastPeriod& period) { return period.Error.empty(); });
    NoPastPeriod->setVisible(periods.empty());
    PeriodList->setVisible(!periods.empty());
    PastChart->setVisible(pastShownByPlan_ && anyBar);
    NoPastChart->setVisible(pastShownByPlan_ && !periods.empty() && !anyBar);
    if (pastShownByPlan_) {
        ShowPastChart(periods);
    }
    PeriodList->resizeColumnsToContents();
}

void TForm5::ShowPastChart(const std::vector<PastPeriod>& periods) {
    const charts::PastChartData chart = PastChartOf(periods, session_.TalliedPlan());
    if (pastChart_ != nullptr) {
        pastChart_->Show(chart);
    }
    PastChart->setAccessibleDescription(QString::fromUtf8(PastChartText(chart)));
}

void TForm5::ExportClick() {
    ExportTo(false);
}

void TForm5::ExportAllClick() {
    ExportTo(true);
}

void TForm5::ExportTo(bool withHistory) {
    const std::optional<QString> name =
        seams_.Boxes.SaveFileName(*this, QStringLiteral("Export"), QStringLiteral("voklog.csv"));
    if (!name) {
        return;
    }
    // Whole or not at all: a failure leaves no file, or the one there was, and the guard
    // reports it.
    const std::string path = QFile::encodeName(*name).toStdString();
    WriteLogCsvFile(path, LogCsvSources(withHistory, session_.Files()),
                    seams_.Clock.LocalNow().Date());
    SayWrittenTo(QStringLiteral("Exported to %1"), path);
}

} // namespace vok::ui
