// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "windows/WindowSeams.h"

#include <QObject>
#include <functional>

namespace vok::ui {

// Runs an event handler so that no error leaves it into Qt's event loop: an error it does not
// handle ends it there and goes to the application-wide error report.
void Guarded(WindowSeams& seams, const std::function<void()>& handler) noexcept;

// Connects a signal to a form's handler, run under Guarded.
template <class Sender, class Signal, class Form>
void ConnectHandler(WindowSeams& seams, Sender* sender, Signal signal, Form* form,
                    void (Form::*handler)()) {
    QObject::connect(sender, signal, form, [&seams, form, handler] {
        Guarded(seams, [form, handler] { (form->*handler)(); });
    });
}

} // namespace vok::ui
