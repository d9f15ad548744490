// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

namespace vok::ui {

// The program's four windows, created once in this order and kept until it ends.
struct VokForms {
    explicit VokForms(Platform& platform);

    TForm1 Form1;
    TForm2 Form2;
    TForm3 Form3;
    TForm4 Form4;
};

} // namespace vok::ui
