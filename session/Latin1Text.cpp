// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/Latin1Text.h"

namespace vok::ui {

// fromLatin1 maps each byte to the code point of the same value, from 0 to 255.
QString FromBytes(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToBytes(const QString& text) {
    return text.toLatin1().toStdString();
}

} // namespace vok::ui
