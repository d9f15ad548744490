// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vok::ui {

// The program's files are single-byte text: every byte is one character and back, so a text
// read and written again is the same bytes. A character no byte can hold becomes "?".
QString FromBytes(std::string_view bytes);
std::string ToBytes(const QString& text);

} // namespace vok::ui
