// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/widgets/AccessibleNames.h"

#include <QLabel>
#include <QStringList>

namespace vok::ui {

// Words join with single spaces in list order, so an empty list gives an empty name. Each caption
// becomes the control's buddy, so its mnemonic moves focus there.
void NameAfterCaptions(QWidget& control, std::initializer_list<QLabel*> captions) {
    QStringList words;
    for (QLabel* caption : captions) {
        words << caption->text();
        caption->setBuddy(&control);
    }
    control.setAccessibleName(words.join(QLatin1Char(' ')));
}

} // namespace vok::ui
