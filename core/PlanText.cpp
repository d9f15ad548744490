// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PlanText.h"

#include <algorithm>

namespace vok {

namespace {

// Quotes longer than this many bytes are cut to it and end in "...", so no quote is longer than 43
// bytes.
constexpr std::size_t MostQuoted = 40;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsBareKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The text up to a comment's "#", a "#" inside quotes being the string's.
std::string_view WithoutComment(std::string_view text) {
    // Holds the quote character of the string being scanned, or '\0' outside any string.
    char quote = '\0';
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != '\0') {
            // Only a double-quoted string has backslash escapes; the escaped byte is skipped so
            // that in "a\"#b" the escaped quote does not close the string and the "#" stays.
            if (c == '\\' && quote == '"') {
                ++at;
            } else if (c == quote) {
                quote = '\0';
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#') {
            return text.substr(0, at);
        }
    }
    return text;
}

} // namespace

// Keeps only a view, so the caller's text must outlive this object; "a\nb\n" gives line starts 0,
// 2 and 4, the last being an empty line after the final line end.
PlanText::PlanText(std::string_view text) : text_(text) {
    lineStarts_.push_back(0);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n') {
            lineStarts_.push_back(at + 1);
        }
    }
}

std::string_view PlanText::Line(std::uint32_t line) const {
    if (line == 0 || line > lineStarts_.size()) {
        return {};
    }
    const std::size_t start = lineStarts_[line - 1];
    // A line that is not the last ends just before the '\n' that opens the next line; the last
    // runs to the end of the text.
    const std::size_t end =
        line < lineStarts_.size() ? lineStarts_[line] - 1 : std::max(start, text_.size());
    std::string_view text = text_.substr(start, end - start);
    // Drops the CR of a CR LF line end.
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    if (line == 1 && text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3); // the byte order mark is no part of the line
    }
    return text;
}

std::string PlanText::Quote(std::uint32_t line, std::uint32_t column, std::uint32_t endLine,
                            std::uint32_t endColumn) const {
    const std::string_view whole = Line(line);
    // Column 1 is the first byte; a column past the line's end quotes nothing rather than making
    // substr throw.
    const std::size_t from = std::min<std::size_t>(column > 0 ? column - 1 : 0, whole.size());
    std::string_view quoted = whole.substr(from);
    // Only a span that ends on the same line is cut at its end: columns 5 to 9 keep 4 bytes.
    if (endLine == line && endColumn > column) {
        quoted = quoted.substr(0, endColumn - column);
    }
    std::string text = ShortQuote(Trimmed(quoted));
    // A span that runs on to later lines is marked with " ...", unless ShortQuote has already cut
    // it and added "...".
    if (endLine > line && text.size() <= MostQuoted) {
        text += " ...";
    }
    return text;
}

std::string PlanText::TableAt(std::uint32_t line) const {
    for (std::uint32_t before = line; before-- > 1;) {
        std::string_view header = Trimmed(WithoutComment(Line(before)));
        if (header.size() < 2 || header.front() != '[' || header.back() != ']') {
            continue;
        }
        // "[[a]]" drops two brackets on each side and "[a]" drops one; blanks and quotes are then
        // dropped, so [ "x" . y ] gives x.y.
        const bool arrayOfTables = header.starts_with("[[") && header.ends_with("]]");
        header = header.substr(arrayOfTables ? 2 : 1, header.size() - (arrayOfTables ? 4 : 2));
        std::string name;
        for (const char c : header) {
            if (!IsBlank(c) && c != '"' && c != '\'') {
                name += c;
            }
        }
        return name;
    }
    return {};
}

std::optional<PlanStatement> StatementOfLine(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    // Only a bare key character or a quote can start a key, so a blank line, a "#" comment, a "["
    // header or a line starting with "=" gives nullopt.
    if (at == line.size() ||
        !(IsBareKeyCharacter(line[at]) || line[at] == '"' || line[at] == '\'')) {
        return std::nullopt;
    }
    PlanStatement statement;
    // A dotted key may hold blanks around its dots and quoted parts.
    char quote = '\0';
    // One past the last byte taken into the key, so that blanks after the key do not count as part
    // of it.
    std::size_t keyEnd = at;
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (quote != '\0') {
            // Bytes inside quotes join the key as they are, with no escapes read; the quotes
            // themselves are dropped.
            if (c == quote) {
                quote = '\0';
            } else {
                statement.Key += c;
            }
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (IsBareKeyCharacter(c) || c == '.') {
            statement.Key += c;
        } else if (!IsBlank(c)) {
            break;
        } else {
            // A blank ends the key unless a dot stands on either side of it.
            const std::string_view rest = Trimmed(line.substr(at));
            const bool dotNext = !rest.empty() && rest.front() == '.';
            const bool afterDot = !statement.Key.empty() && statement.Key.back() == '.';
            if (!dotNext && !afterDot) {
                break;
            }
        }
        keyEnd = at + 1;
    }
    at = keyEnd;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    statement.HasEquals = at < line.size() && line[at] == '=';
    if (statement.HasEquals) {
        ++at;
        while (at < line.size() && IsBlank(line[at])) {
            ++at;
        }
    }
    // Turns the 0-based index into a 1-based column: in "a = 1" the value starts at index 4,
    // column 5.
    statement.ValueColumn = static_cast<std::uint32_t>(at + 1);
    // The value loses any trailing comment and the blanks around it.
    statement.Value = std::string(Trimmed(WithoutComment(line.substr(at))));
    return statement;
}

std::string ShortQuote(std::string_view text) {
    if (text.size() <= MostQuoted) {
        return std::string(text);
    }
    // Cuts by bytes: a 50-byte text gives its first 40 bytes plus "...".
    return std::string(text.substr(0, MostQuoted)) + "...";
}

} // namespace vok
