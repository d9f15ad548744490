// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/WindowSettings.h"

namespace vok::ui {

// The program's five windows, created once in this order and kept until it ends.
struct VokForms {
    VokForms(WindowSeams& seams, const WindowSettings& settings);

    TForm1 Form1;
    TForm2 Form2;
    TForm3 Form3;
    TForm4 Form4;
    TForm5 Form5;
};

} // namespace vok::ui
