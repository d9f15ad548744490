// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/IntegerText.h"

#include "TestSupport.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

using test::ErrorText;

// Leading spaces and one sign are allowed. A "$" prefix reads hex digits in either case, up to
// $7FFFFFFF. Both readers give the same value for each accepted text, down to INT32_MIN.
TEST(IntegerTextTest, ReadsDecimalAndHex) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"007", 7},
        {"   42", 42},
        {"+5", 5},
        {"-5", -5},
        {"  -12", -12},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"+2147483647", INT32_MAX},
        {"$FF", 255},
        {"$ff", 255},
        {"$0", 0},
        {"$7FFFFFFF", INT32_MAX},
        {" $1a", 26},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryIntegerText(c.text), c.value) << c.text;
        EXPECT_EQ(IntegerText(c.text), c.value) << c.text;
    }
}

// Trailing spaces, a sign next to "$" on either side, "0x", separators and a leading newline are
// refused. Any value outside the signed 32-bit range is also refused, including "$80000000", which
// would fit as unsigned.
TEST(IntegerTextTest, RefusesOtherTexts) {
    const char* const cases[] = {
        "",
        "   ",
        "-",
        "+",
        "$",
        "1 ",
        "12a",
        "1.5",
        "- 5",
        "+-5",
        "$-1",
        "-$1",
        "$G",
        "0x10",
        "2147483648",
        "-2147483649",
        "$80000000",
        "$100000000",
        "99999999999999999999",
        "1,000",
        "\n1",
    };
    for (const char* text : cases) {
        EXPECT_EQ(TryIntegerText(text), std::nullopt) << text;
    }
}

// The message quotes the text exactly as it was given, spaces included, and an empty text shows as
// ''.
TEST(IntegerTextTest, ErrorQuotesTheWholeText) {
    EXPECT_EQ(ErrorText<ConversionError>([] { IntegerText("  1 "); }),
              "'  1 ' is not a valid integer value");
    EXPECT_EQ(ErrorText<ConversionError>([] { IntegerText(""); }),
              "'' is not a valid integer value");
}

} // namespace
} // namespace vok
