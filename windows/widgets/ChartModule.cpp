// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/widgets/ChartModule.h"

#include <bit>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace vok::ui {

namespace {

std::string LastLoadError() {
    const char* error = ::dlerror();
    return error != nullptr ? error : "unknown error";
}

} // namespace

LoadedChartModule LoadChartModule(const std::string& path) {
    if (path.empty()) {
        return {nullptr, "the program's own folder cannot be found"};
    }
    // A name without a slash would be looked for along the library path.
    if (path.find('/') == std::string::npos) {
        return {nullptr, "'" + path + "' is not a path"};
    }
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return {nullptr, LastLoadError()};
    }
    // Never closed, even when it is not the module: its initialisers have run, and what they
    // set up may be in use.
    void* entry = ::dlsym(library, charts::ChartModuleEntry);
    if (entry == nullptr) {
        return {nullptr, LastLoadError()};
    }
    const charts::ChartModule* module = std::bit_cast<charts::ChartModuleEntryFunction>(entry)();
    if (module == nullptr || module->Interface != charts::ChartInterface) {
        return {nullptr, path + ": a chart module of another build of the program"};
    }
    return {module, {}};
}

std::string ChartModuleBesideProgram() {
    // The kernel's own link to the executable: the command line's name for the program, which
    // Qt falls back on, and the working folder are the caller's to choose.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return (self.parent_path() / VOK_CHART_MODULE_FILE).string();
}

} // namespace vok::ui
