// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Unit4.h"

#include "windows/HandlerGuard.h"
#include "windows/Version.h"
#include "windows/widgets/FormLayout.h"
#include "windows/widgets/MemoFile.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace vok::ui {

// Builds the fixed parts once: the title label, the memo and the OK button. The version line and
// the read-me are filled at each showing.
TForm4::TForm4(WindowSeams& seams, const DataFiles& files) : seams_(seams), files_(files) {
    setWindowTitle(QStringLiteral("VokTimer Help"));
    PlaceWindow(*this, 200, 108, 503, 370);
    Label1 = MakeLabel(*this, QStringLiteral("Vok Timer by the VokTimer developers"), 120, 8, 215,
                       24, 19);
    Label2 = MakeLabel(*this, QStringLiteral("Version :"), 72, 40, 52, 16, 15);
    Memo1 = new QPlainTextEdit(this);
    Place(*Memo1, 16, 64, 465, 241, 13);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setAccessibleName(QStringLiteral("Read-me"));
    Button1 = MakeButton(*this, QStringLiteral("OK"), 200, 312, 97, 25);
    SetTabOrder({Memo1, Button1});
    ConnectHandler(seams_, Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        Guarded(seams_, [this] { FormShow(); });
    }
}

// Runs at every showing that the program asks for, so a read-me changed on disk appears the next
// time the window opens.
void TForm4::FormShow() {
    Label2->setText(QStringLiteral("Version : ") + QString::fromLatin1(ReleaseVersion) +
                    QStringLiteral("     Released : ") + QString::fromLatin1(ReleaseDate));
    // The label was placed at a fixed size, so it is resized here to fit the longer version text.
    Label2->adjustSize();
    Memo1->clear();
    QString text;
    try {
        AppendFileLines(files_.ReadMePath(), true, text);
    } catch (const std::exception&) {
        text = QStringLiteral("Sorry - Readme.txt file not available");
    }
    Memo1->setPlainText(text);
}

void TForm4::Button1Click() {
    close();
}

} // namespace vok::ui
