// A fixed little dialog with no system buttons: OK is the only way out, as New Match needs a name.
#include "ui/MatchNameDialog.h"
#include "model/Limits.h"

#include "ui/DialogKit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace mervanto {

// Asks for a single name: load puts the current one in the box, OK accepts, and store copies the
// text back. RunMatchName runs these in that order around exec.
TGetMatchName::TGetMatchName(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      nameBox(new QLineEdit(this)),
      okButton(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this)) {
    setObjectName("GetMatchName");
    setWindowTitle("Enter Match Name");
    setToolTip("Enter the match Name");
    setFixedSize(331, 88);
    nameBox->setObjectName("MatchName");
    // The limit holds for load too: setText cuts a longer name to this length, and store then
    // returns the cut one.
    nameBox->setMaxLength(int(kNameLength));
    nameBox->setToolTip("Name for match");
    nameBox->setGeometry(12, 14, 307, 24);
    okButton->setObjectName("BitBtn1");
    okButton->setDefault(true);
    okButton->setGeometry(128, 50, 75, 26);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TGetMatchName::load(const MatchNameData& data) {
    nameBox->setText(QString::fromStdString(data.Name));
    nameBox->selectAll();
    nameBox->setFocus();
}

void TGetMatchName::store(MatchNameData& data) const {
    data.Name = nameBox->text().toStdString();
}

bool RunMatchName(QWidget* parent, MatchNameData& data) {
    TGetMatchName dialog(parent);
    dialog.load(data);
    CentreOnDesktop(dialog);
    // The result is not looked at because accept is the one way exec ends here; the box is still
    // alive afterwards for store to read.
    dialog.exec();
    dialog.store(data);
    return true;
}

} // namespace mervanto
