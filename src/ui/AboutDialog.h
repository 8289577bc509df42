// TAbout, the "About" box: the program's name, picture and version, the machine and driver facts
// of an AboutData, a credit line and OK.
#pragma once

#include "app/About.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace mervanto {

class TAbout : public QDialog {
    Q_OBJECT
public:
    explicit TAbout(QWidget* parent = nullptr);
    void load(const AboutData& data);

    QLabel* versionLabel;
    QListWidget* factsList;
    QPushButton* okButton;
};

void RunAbout(QWidget* parent, const AboutData& data);

} // namespace mervanto
