// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dlfcn.h>
#include <optional>

namespace vok::ui {

// Looks up a function of a library opened with dlopen, as the pointer type it is declared
// with; false when the library lacks it.
template <class Function>
bool ResolveFunction(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// A library's functions, looked up at the first call and kept, once for each Functions type:
// resolve(library, functions) fills them in and says whether it found them all. Null when the
// library or one of them is missing. The library is never unloaded.
template <class Functions>
const Functions* LoadedFunctions(const char* libraryName, bool (*resolve)(void*, Functions&)) {
    static const std::optional<Functions> loaded = [&]() -> std::optional<Functions> {
        void* library = ::dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
        Functions functions{};
        if (library == nullptr || !resolve(library, functions)) {
            return std::nullopt;
        }
        return functions;
    }();
    return loaded ? &*loaded : nullptr;
}

} // namespace vok::ui
