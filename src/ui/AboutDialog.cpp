// The facts list uses a fixed-pitch font, since its labels are padded to line up their values.
#include "ui/AboutDialog.h"

#include "ui/DialogKit.h"
#include "ui/SplashWindow.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace mervanto {

// Builds a modal box from a picture, a name, a version line, a list of facts and an OK button. The
// constructor lays out the widgets but leaves the version and the facts empty; load fills both
// from an AboutData. RunAbout puts the steps in order: construct, load, centre, then run until the
// user closes the box.
TAbout::TAbout(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("About");
    setWindowTitle("About");
    auto* picture = new QLabel(this);
    picture->setObjectName("ProgramIcon");
    picture->setPixmap(QPixmap::fromImage(SplashPicture(qGuiApp->devicePixelRatio())));
    auto* name = new QLabel("Mervanto", this);
    name->setObjectName("ProductName");
    // The heading scales the label's own font, so it keeps the same family: a 10 point default
    // becomes 16 point bold.
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    versionLabel = new QLabel(this);
    versionLabel->setObjectName("Version");
    factsList = new QListWidget(this);
    factsList->setObjectName("FactsList");
    factsList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    factsList->setSelectionMode(QAbstractItemView::NoSelection);
    auto* credit = new QLabel("A course designer's tool for practical shooting stages", this);
    credit->setObjectName("Comments");
    okButton = new QPushButton("OK", this);
    okButton->setObjectName("OKButton");
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    // The picture spans rows 0 and 1, which stacks the name and the version beside it.
    layout->addWidget(picture, 0, 0, 2, 1);
    layout->addWidget(name, 0, 1);
    layout->addWidget(versionLabel, 1, 1);
    layout->addWidget(factsList, 2, 0, 1, 2);
    layout->addWidget(credit, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    layout->addLayout(buttons, 4, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    resize(520, 380);
}

void TAbout::load(const AboutData& data) {
    versionLabel->setText(QString::fromStdString(data.VersionText));
    // Clearing first makes a repeated load replace the facts instead of adding to them.
    factsList->clear();
    for (const std::string& line : data.Facts) factsList->addItem(QString::fromStdString(line));
}

void RunAbout(QWidget* parent, const AboutData& data) {
    // The dialog lives on the stack, which works because exec does not return until it is closed.
    TAbout dialog(parent);
    dialog.load(data);
    CentreOnDesktop(dialog);
    dialog.exec();
}

} // namespace mervanto
