// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the start-up figures: a bare Qt Widgets program that builds the same controls as
// VokTimer's windows (the same classes, as many of each), shows the first window at the
// main window's size, and does nothing else: no fonts, no placing, no handlers, no files.
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {

template <typename Control> void Add(QWidget& parent, int count) {
    for (int i = 0; i < count; ++i) {
        new Control(&parent);
    }
}

void AddLabels(QWidget& parent, int count) {
    for (int i = 0; i < count; ++i) {
        new QLabel(QStringLiteral("Label"), &parent);
    }
}

void AddButtons(QWidget& parent, int count) {
    for (int i = 0; i < count; ++i) {
        new QPushButton(QStringLiteral("Button"), &parent);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);

    // The main window: a menu bar with three items, 5 edits, 15 labels, 8 buttons.
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Bare Window"));
    main.menuBar()->addAction(QStringLiteral("Exit"));
    main.menuBar()->addAction(QStringLiteral("Help"));
    main.menuBar()->addAction(QStringLiteral("Period"));
    auto* client = new QWidget(&main);
    main.setCentralWidget(client);
    Add<QLineEdit>(*client, 5);
    AddLabels(*client, 15);
    AddButtons(*client, 8);
    main.resize(352, 319);

    // The call log window, a dialog: a text memo and 2 buttons.
    QDialog log;
    Add<QPlainTextEdit>(log, 1);
    AddButtons(log, 2);

    // The add unlogged call dialog: 4 labels, 3 edits, a group of 2 radio buttons, 2 buttons.
    QDialog entry;
    AddLabels(entry, 4);
    Add<QLineEdit>(entry, 3);
    auto* group = new QGroupBox(QStringLiteral("Group"), &entry);
    Add<QRadioButton>(*group, 2);
    AddButtons(entry, 2);

    // The help window, a dialog: 2 labels, a text memo and a button.
    QDialog help;
    AddLabels(help, 2);
    Add<QPlainTextEdit>(help, 1);
    AddButtons(help, 1);

    // The period window, a dialog whose tabs are made when it is first opened.
    QDialog period;

    main.show();
    return QApplication::exec();
}
