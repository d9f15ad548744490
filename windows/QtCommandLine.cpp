// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/QtCommandLine.h"

#include "desktop/PanelOption.h"

#include <QCoreApplication>
#include <QStringList>
#include <utility>

namespace vok::ui {

std::vector<std::string> QtCommandLine::Arguments() {
    std::vector<std::string> arguments;
    const QStringList all = QCoreApplication::arguments();
    // Index 0, the program's name, is skipped. The rest are converted to the locale's 8-bit
    // encoding, then WithoutPanelOption takes out the launcher's panel option.
    for (qsizetype i = 1; i < all.size(); ++i) {
        arguments.push_back(all[i].toLocal8Bit().toStdString());
    }
    return WithoutPanelOption(std::move(arguments));
}

} // namespace vok::ui
