// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>
#include <exception>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vok::ui {

class TForm1;

// The period window: the plan the units are counted by, one tab for each view of the period.
// Shown without blocking; a dialog so that screen readers announce it as a window. The tabs
// are built when the window is first opened: start-up pays only for the empty window.
class TForm5 : public QDialog {
public:
    explicit TForm5(TForm1& form1);

    void FormShow();
    void SaveClick();
    void CloseButtonClick();

    // Whether the tabs have been built, at the first opening.
    bool TabsBuilt() const { return PageControl1 != nullptr; }

    // Built at the first opening; null until then.
    QTabWidget* PageControl1 = nullptr;
    QPushButton* CloseButton = nullptr;
    // The Plan tab.
    QWidget* PlanSheet = nullptr;
    QLabel* PlanLabel = nullptr; // "Plan in effect"
    QLabel* PlanWords = nullptr; // the plan in words, or why there is none
    QLabel* FileLabel = nullptr; // the file's name
    QPlainTextEdit* PlanText = nullptr;
    QPushButton* Save = nullptr;

    // Builds the tabs before the window is first shown.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A tab: its caption, how its controls are made, and how it is filled at each opening. A
    // new tab is one more row of Sheets, with its page member and those two functions.
    struct Sheet {
        const char* Caption;
        QWidget* TForm5::*Page;
        void (TForm5::*Build)(QWidget& page);
        void (TForm5::*Fill)();
    };
    static const std::array<Sheet, 1> Sheets;

    void BuildTabs();
    void BuildPlanSheet(QWidget& page);
    void FillPlanSheet();
    void ShowPlanInEffect();
    void LoadPlanText();
    // A refused plan's error names a line and column: the editor's cursor goes there.
    void PutCursorWhereTheErrorIs(const std::string& message);
    std::string PlanPath() const;

    TForm1& form1_;
    QString lineBreak_;
    // Set when the plan file is there but could not be read: saving would put the template,
    // or what was typed, in place of a plan never shown.
    std::exception_ptr loadFailure_;
};

} // namespace vok::ui
