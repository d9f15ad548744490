// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InformationOptions.h"
#include "desktop/DesktopNotices.h"
#include "desktop/PanelIcon.h"
#include "desktop/PanelOption.h"
#include "desktop/PhoneTiming.h"
#include "desktop/QtNotifier.h"
#include "desktop/QtPanelHost.h"
#include "windows/QtWindowSeams.h"
#include "windows/VokForms.h"

#include <QApplication>
#include <QIcon>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // Answered before the application is made, so they need no display.
    if (const auto option = vok::app::InformationOptionOf(argc, argv);
        option != vok::app::InformationOption::None) {
        return vok::app::RunInformationOption(option);
    }
    QApplication application(argc, argv);
    // Closing the main window ends the program itself, whatever other window is open.
    QApplication::setQuitOnLastWindowClosed(false);
    // Ties the windows to the installed desktop entry and icon (on Wayland the desktop file
    // name is the app id); run from the build tree, the icon is simply not found.
    QGuiApplication::setDesktopFileName(QStringLiteral(VOK_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(VOK_APP_ID)));
    vok::ui::QtWindowSeams seams;
    vok::ui::VokForms forms(seams.Seams, vok::ui::WindowSettings{});
    // Both follow the session from its first tally on, which showing the window runs.
    const std::unique_ptr<vok::ui::Notifier> notifier = vok::ui::MakeQtNotifier();
    vok::ui::DesktopNotices notices(forms.Session, forms, *notifier);
    // Made only with the icon wanted: it is the panel's first reader, after the window shows.
    std::unique_ptr<vok::ui::PanelHost> panelHost;
    std::optional<vok::ui::PanelIcon> panel;
    if (vok::ui::PanelIconWanted(std::vector<std::string>(argv + 1, argv + argc))) {
        panelHost = vok::ui::MakeQtPanelHost();
        panel.emplace(forms.Session, forms, *panelHost);
    }
    // The phone stack's calls, with [phone] watch = true: looked at only once start-up is done,
    // so an unfinished call is offered first and start-up pays nothing for it.
    vok::ui::PhoneTiming phone(
        forms.Session, *notifier,
        [&forms](const std::function<void()>& handler) { forms.RunGuarded(handler); });
    forms.Form1.WhenStartedUp([&phone] { phone.Begin(); });
    forms.Form1.show();
    return QApplication::exec();
}
