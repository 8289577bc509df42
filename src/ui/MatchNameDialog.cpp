// A fixed little dialog with no system buttons: OK is the only way out, as New Match needs a name.
#include "ui/MatchNameDialog.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace mervanto {

TGetMatchName::TGetMatchName(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      name_(new QLineEdit(this)) {
    setObjectName("GetMatchName");
    setWindowTitle("Enter Match Name");
    setToolTip("Enter the match Name");
    setFixedSize(331, 88);
    name_->setObjectName("MatchName");
    name_->setToolTip("Name for match");
    name_->setGeometry(12, 14, 307, 24);
    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    ok->setObjectName("BitBtn1");
    ok->setDefault(true);
    ok->setGeometry(128, 50, 75, 26);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

std::string TGetMatchName::Run(const std::string& current) {
    name_->setText(QString::fromStdString(current));
    name_->selectAll();
    name_->setFocus();
    // Centred on the desktop, not over the narrow main window.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    exec();
    return name_->text().toStdString();
}

} // namespace mervanto
