// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vok {

// A plan file's text by line, so that an error can quote what the user wrote. Lines and
// columns count from 1, as the errors give them; columns count bytes.
class PlanText {
public:
    explicit PlanText(std::string_view text);

    // The line without its line end; empty past the text's end.
    std::string_view Line(std::uint32_t line) const;
    // What stands from one place to the other, on the first place's line alone, for quoting:
    // at most a few dozen characters, cut short with "...".
    std::string Quote(std::uint32_t line, std::uint32_t column, std::uint32_t endLine,
                      std::uint32_t endColumn) const;
    // The table a line lies in: the name in the last header before it, or "" for the top.
    std::string TableAt(std::uint32_t line) const;

private:
    std::string_view text_;
    std::vector<std::size_t> lineStarts_;
};

// A line read loosely as "key = value", for a text the TOML reader refuses.
struct PlanStatement {
    std::string Key;           // dotted, without blanks or quotes, within its table
    bool HasEquals = false;    // whether "=" follows the key
    std::uint32_t ValueColumn; // where the value starts (or where "=" was looked for)
    std::string Value;         // as written, without a comment after it
};

// The statement a line starts; nullopt for a blank line, a comment, a table header or a line
// that does not start with a key.
std::optional<PlanStatement> StatementOfLine(std::string_view line);

// At most a few dozen characters of a text, cut short with "...".
std::string ShortQuote(std::string_view text);

} // namespace vok
