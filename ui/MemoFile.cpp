// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MemoFile.h"

#include "core/LogLines.h"
#include "ui/Latin1Text.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace vok::ui {

void AppendFileLines(const std::string& path, bool keepEmptyLines, QString& text) {
    ForEachLine(path, [&text, keepEmptyLines](std::string_view line) {
        if (line.empty() && !keepEmptyLines) {
            return;
        }
        text += FromBytes(line).replace(QChar(u'\n'), QChar::LineSeparator);
        text += QChar(u'\n');
    });
}

QString MemoText(const QPlainTextEdit& memo, const QString& lineBreak) {
    QString text;
    const QTextDocument& document = *memo.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            text += lineBreak;
        }
        text += block.text();
    }
    text.replace(QChar::LineSeparator, QChar(u'\n'));
    return text;
}

std::string MemoBytes(const QPlainTextEdit& memo, const QString& lineBreak) {
    return ToBytes(MemoText(memo, lineBreak));
}

} // namespace vok::ui
