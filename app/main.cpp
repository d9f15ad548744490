#include "ui/QtPlatform.h"
#include "ui/VokForms.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Closing the main window ends the program itself, whatever other window is open.
    QApplication::setQuitOnLastWindowClosed(false);
    // Ties the windows to the installed desktop entry and icon (on Wayland the desktop file
    // name is the app id); run from the build tree, the icon is simply not found.
    QGuiApplication::setDesktopFileName(QStringLiteral(VOK_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(VOK_APP_ID)));
    vok::ui::QtPlatform platform;
    vok::ui::VokForms forms(platform);
    forms.Form1.show();
    return QApplication::exec();
}
