// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/widgets/MemoFile.h"

#include "core/LogLines.h"
#include "session/Latin1Text.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <limits>

namespace vok::ui {

namespace {

// Appends a file's lines to a memo's text, noting which of them is the file's line findLine.
class LineAppender {
public:
    // findLine 0 never matches, because read_ is at least 1 by the time it is compared.
    LineAppender(bool keepEmptyLines, QString& text, std::int64_t findLine)
        : keepEmptyLines_(keepEmptyLines), text_(text), findLine_(findLine) {}

    void operator()(std::string_view line) {
        // read_ counts every line read, skipped empty ones included, so findLine is a file line
        // number. found_ is an index among appended lines: for lines "a", "", "b" without empty
        // lines kept, findLine 3 gives 1.
        ++read_;
        if (line.empty() && !keepEmptyLines_) {
            return;
        }
        if (read_ == findLine_) {
            found_ = appended_;
        }
        // A lone LF inside a line becomes U+2028, which the memo shows as a soft break instead of
        // a new paragraph.
        text_ += FromBytes(line).replace(QChar(u'\n'), QChar::LineSeparator);
        text_ += QChar(u'\n');
        // A file of more lines than a memo can number is never shown whole anyway.
        if (appended_ < std::numeric_limits<int>::max()) {
            ++appended_;
        }
    }

    std::optional<int> Found() const { return found_; }

private:
    bool keepEmptyLines_;
    QString& text_;
    std::int64_t findLine_;
    std::int64_t read_ = 0;
    int appended_ = 0;
    std::optional<int> found_;
};

} // namespace

void AppendFileLines(const std::string& path, bool keepEmptyLines, QString& text) {
    // A temporary appender with findLine 0, so no line is looked for.
    ForEachLine(path, LineAppender(keepEmptyLines, text, 0));
}

std::optional<int> AppendFileLines(const std::string& path, bool keepEmptyLines, QString& text,
                                   std::string& bytes, std::int64_t findLine) {
    LineAppender appendLine(keepEmptyLines, text, findLine);
    LogLineSplitter splitter;
    // Each chunk is kept whole in bytes before the splitter cuts it into lines for the appender,
    // so bytes holds exactly what was read.
    ForEachChunk(path, [&](std::string_view chunk) {
        bytes.append(chunk);
        splitter.Feed(chunk, appendLine);
        return true;
    });
    // Passes on the last line, which has no line break after it.
    splitter.Finish(appendLine);
    return appendLine.Found();
}

QString MemoText(const QPlainTextEdit& memo, const QString& lineBreak) {
    QString text;
    const QTextDocument& document = *memo.document();
    // Blocks are joined with lineBreak between them, none after the last. Text "a\nb\n" makes
    // blocks "a", "b" and an empty one, giving "a", lineBreak, "b", lineBreak: the trailing break
    // comes back.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            text += lineBreak;
        }
        text += block.text();
    }
    // Done after joining, so the LFs of soft breaks never mix with lineBreak.
    text.replace(QChar::LineSeparator, QChar(u'\n'));
    return text;
}

std::string MemoBytes(const QPlainTextEdit& memo, const QString& lineBreak) {
    return ToBytes(MemoText(memo, lineBreak));
}

} // namespace vok::ui
