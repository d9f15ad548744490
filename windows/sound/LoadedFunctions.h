// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dlfcn.h>

namespace vok::ui {

// Looks up a function of a library opened with dlopen, as the pointer type it is declared
// with; false when the library lacks it.
template <class Function>
bool ResolveFunction(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

} // namespace vok::ui
