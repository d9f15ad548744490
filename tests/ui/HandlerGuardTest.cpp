// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/HandlerGuard.h"

#include "ScriptedPlatform.h"
#include "core/Errors.h"
#include "session/Latin1Text.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace vok::ui {
namespace {

using namespace std::string_literals;

// Whatever a handler throws ends in one error report, captioned with the application's title.
TEST(HandlerGuardTest, EveryErrorEndsInOneReport) {
    struct Case {
        const char* Name;
        std::function<void()> Handler;
        QString Report;
    };
    const Case cases[] = {
        // A word read from a log may hold a NUL byte; the report shows the whole word.
        {"program error with a NUL byte",
         [] { throw ConversionError("'1\0x' is not a valid integer value"s); },
         FromBytes("'1\0x' is not a valid integer value."s)},
        {"other standard error", [] { throw std::runtime_error("Out of memory"); },
         QStringLiteral("Out of memory.")},
        {"not a standard error", [] { throw 42; }, QStringLiteral("Unknown error.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testing::ScriptedPlatform platform;
        platform.Seams.ApplicationTitle = QStringLiteral(" 9:58 : Vok Timer");
        Guarded(platform.Seams, c.Handler);
        ASSERT_EQ(platform.Errors.size(), 1U);
        EXPECT_EQ(platform.Errors[0], c.Report);
        EXPECT_EQ(platform.ErrorCaptions[0], QStringLiteral(" 9:58 : Vok Timer"));
    }
}

TEST(HandlerGuardTest, AHandlerThatSucceedsReportsNothing) {
    testing::ScriptedPlatform platform;
    bool ran = false;
    Guarded(platform.Seams, [&ran] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(platform.Errors.empty());
}

} // namespace
} // namespace vok::ui
