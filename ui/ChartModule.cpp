// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ChartModule.h"

#include <QCoreApplication>
#include <QFile>
#include <bit>
#include <dlfcn.h>

namespace vok::ui {

namespace {

std::string LastLoadError() {
    const char* error = ::dlerror();
    return error != nullptr ? error : "unknown error";
}

} // namespace

LoadedChartModule LoadChartModule(const std::string& path) {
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
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/" +
           VOK_CHART_MODULE_FILE;
}

} // namespace vok::ui
