// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

class QPlainTextEdit;

namespace vok::ui {

// A memo holds a text file line by line, each line followed by a line break. Inside a line a
// lone LF (which does not end a line in the file) is kept as a soft line break, so that the
// memo's text saves back as the same bytes.

// Appends the file's lines to text, as they are read, so a failure part-way leaves what was
// read. Raises FileError.
void AppendFileLines(const std::string& path, bool keepEmptyLines, QString& text);
// ... and puts every byte read in bytes, also those after byte 26, which end the lines: what a
// save compares the file with, to tell whether it changed since. Returns which of the lines
// appended (from 0) is the file's line findLine (from 1, as the tally numbers lines), when it
// was appended.
std::optional<int> AppendFileLines(const std::string& path, bool keepEmptyLines, QString& text,
                                   std::string& bytes, std::int64_t findLine);

// The memo's whole text, paragraphs separated by lineBreak and soft line breaks made LFs.
QString MemoText(const QPlainTextEdit& memo, const QString& lineBreak);
// ... as file bytes.
std::string MemoBytes(const QPlainTextEdit& memo, const QString& lineBreak);

} // namespace vok::ui
