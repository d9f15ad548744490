#include "core/DateTime.h"

#include <gtest/gtest.h>

namespace vok {
namespace {

TEST(DateTimeTest, FormatsEveryField) {
    const auto moment = DateTime::FromParts({2001, 1, 8}, 13 * MsPerHour + 5 * MsPerMinute + 9000);
    EXPECT_EQ(FormatDateTime("dd/mm/yy", moment), "08/01/01");
    EXPECT_EQ(FormatDateTime("ddd", moment), "Mon");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", moment), "13:05:09");
}

} // namespace
} // namespace vok
