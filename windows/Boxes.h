// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace vok::ui {

enum class DialogKind { Warning, Information, Confirm };
// YesNoCancel's default is Cancel, for a question whose Yes and No both lose something.
enum class DialogButtons { Ok, YesNo, YesCancel, YesNoCancel };
enum class DialogAnswer { Ok, Yes, No, Cancel };

// The boxes the windows ask and tell the user with, and the application-wide error report.
class Boxes {
public:
    virtual ~Boxes() = default;

    // A modal message box; the text may hold CR LF line breaks.
    virtual DialogAnswer MessageDlg(const QString& text, DialogKind kind,
                                    DialogButtons buttons) = 0;
    // The application-wide error report: error icon, OK, captioned with the title.
    virtual void ReportError(const QString& caption, const QString& text) = 0;
    // The save-file dialog over parent, offering suggestedName; nullopt when it is cancelled.
    virtual std::optional<QString> SaveFileName(QWidget& parent, const QString& caption,
                                                const QString& suggestedName) = 0;
};

} // namespace vok::ui
