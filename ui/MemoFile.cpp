// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MemoFile.h"

#include "core/LogLines.h"
#include "ui/Latin1Text.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace vok::ui {

namespace {

// Each line gets a newline after it; a newline byte inside a line becomes a line separator, so it
// stays one block in the memo. The lambda keeps a reference to text, so text must outlive it.
auto LineAppender(bool keepEmptyLines, QString& text) {
    return [&text, keepEmptyLines](std::string_view line) {
        if (line.empty() && !keepEmptyLines) {
            return;
        }
        text += FromBytes(line).replace(QChar(u'\n'), QChar::LineSeparator);
        text += QChar(u'\n');
    };
}

} // namespace

void AppendFileLines(const std::string& path, bool keepEmptyLines, QString& text) {
    ForEachLine(path, LineAppender(keepEmptyLines, text));
}

// The bytes are gathered chunk by chunk as they are read; Finish hands over a last line that has
// no line end.
void AppendFileLines(const std::string& path, bool keepEmptyLines, QString& text,
                     std::string& bytes) {
    const auto appendLine = LineAppender(keepEmptyLines, text);
    LogLineSplitter splitter;
    ForEachChunk(path, [&](std::string_view chunk) {
        bytes.append(chunk);
        splitter.Feed(chunk, appendLine);
        return true;
    });
    splitter.Finish(appendLine);
}

// Puts lineBreak between blocks, none after the last: blocks "a" and "b" with "\r\n" give
// "a\r\nb". Line separators turn back into newlines, undoing LineAppender.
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
