#include "ui/QtPlatform.h"
#include "ui/VokForms.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Closing the main window ends the program itself, whatever other window is open.
    QApplication::setQuitOnLastWindowClosed(false);
    vok::ui::QtPlatform platform;
    vok::ui::VokForms forms(platform);
    forms.Form1.show();
    return QApplication::exec();
}
