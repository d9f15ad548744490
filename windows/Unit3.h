// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/CallSession.h"
#include "windows/WindowSeams.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vok::ui {

// The add unlogged call dialog: a call that was not timed, entered by date, duration and
// start time, with the rate band chosen from the start time and day.
class TForm3 : public QDialog {
public:
    TForm3(WindowSeams& seams, CallSession& session);

    void FormShow();
    void DteExit();
    void DurationExit();
    void StartTimeExit();
    void OKClick();
    void CancelClick();
    void SelectTimeOfDayBand();

    QLabel* DateLabel;
    QLabel* DurationLable;
    QLabel* StartTimeLabel;
    QLabel* DayofWeek;
    QLineEdit* Dte;
    QLineEdit* Duration;
    QLineEdit* StartTime;
    QGroupBox* GroupBox1;
    QRadioButton* Evening;
    QRadioButton* DayTime;
    QPushButton* OK;
    QPushButton* Cancel;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowDayOfDate();
    QString Today() const;
    void Warn(const QString& text);

    WindowSeams& seams_;
    CallSession& session_;
};

} // namespace vok::ui
