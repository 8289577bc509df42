// The range box takes no typing (every key but Tab is swallowed), so a range is always picked from
// the list the library gives.
#include "ui/ChooseRangeDialog.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace mervanto {

TChooseRange::TChooseRange(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      range_(new QComboBox(this)), stage_(new QLineEdit(this)), number_(new QLineEdit(this)) {
    setObjectName("ChooseRange");
    setWindowTitle("Choose Range");
    setFixedSize(387, 86);
    auto label = [this](const char* text, int x, int y) {
        (new QLabel(text, this))->setGeometry(x, y, 90, 16);
    };
    label("Range", 8, 4);
    range_->setObjectName("ComboBox1");
    range_->setToolTip("Range for this stage");
    range_->setGeometry(8, 20, 180, 24);
    range_->installEventFilter(this);
    label("Stage Name", 196, 4);
    stage_->setObjectName("ChooseStage");
    stage_->setToolTip("Name for this stage");
    stage_->setGeometry(196, 20, 183, 24);
    label("StageNumber", 8, 50);
    number_->setObjectName("ChooseNumber");
    number_->setToolTip("Stage number");
    number_->setGeometry(96, 50, 92, 24);
    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    ok->setObjectName("BitBtn1");
    ok->setToolTip("Save Changes");
    ok->setDefault(true);
    ok->setGeometry(304, 52, 75, 26);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

bool TChooseRange::eventFilter(QObject* watched, QEvent* event) {
    if (watched == range_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    return QDialog::eventFilter(watched, event);
}

void TChooseRange::Run(RangeChoice& pending, const std::vector<std::string>& rangeNames) {
    range_->clear();
    for (const std::string& name : rangeNames) range_->addItem(QString::fromStdString(name));
    const int shown = range_->findText(QString::fromStdString(pending.RangeName));
    // A range the library does not hold still shows as the stage has it.
    if (shown < 0 && !pending.RangeName.empty())
        range_->insertItem(0, QString::fromStdString(pending.RangeName));
    range_->setCurrentIndex(shown >= 0 ? shown : (pending.RangeName.empty() ? -1 : 0));
    stage_->setText(QString::fromStdString(pending.StageName));
    number_->setText(QString::fromStdString(pending.StageNumber));
    stage_->setFocus();
    // Centred on the desktop, not over the narrow main window.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    exec();
    pending.StageName = stage_->text().toStdString();
    pending.StageNumber = number_->text().toStdString();
    pending.RangeName = range_->currentText().toStdString();
}

} // namespace mervanto
