// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/DBusMenu.h"

#include <gtest/gtest.h>

namespace vok::ui::testing {
namespace {

// A panel turns "_x" into an access key and "__" into "_": Qt's "&" marks must become those.
TEST(DBusMenuLabelTest, WritesAccessKeysAsThePanelReadsThem) {
    const struct {
        const char16_t* Text;
        const char16_t* Label;
    } cases[] = {
        {u"Start", u"Start"},
        {u"&Start", u"_Start"},
        {u"Show Vok Timer", u"Show Vok Timer"},
        {u"a_b", u"a__b"},
        {u"Tom && Jerry", u"Tom & Jerry"},
        {u"&&&x", u"&_x"},
        {u"ends with &", u"ends with &"},
        {u"", u""},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(DBusMenuLabel(QString::fromUtf16(one.Text)), QString::fromUtf16(one.Label))
            << QString::fromUtf16(one.Text).toStdString();
    }
}

} // namespace
} // namespace vok::ui::testing
