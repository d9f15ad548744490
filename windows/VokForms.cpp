// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/VokForms.h"

namespace vok::ui {

VokForms::VokForms(WindowSeams& seams, const WindowSettings& settings)
    : Form1(seams), Form2(Form1), Form3(Form1), Form4(Form1),
      Form5(Form1, settings.ChartModulePath) {
    Form1.AttachWindows(Form2, Form3, Form4, Form5);
}

} // namespace vok::ui
