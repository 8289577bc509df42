// Tools, "Shooter's Views": a strip of what the shooter sees from each shooting box; a double
// click puts the 3D view there.
#pragma once

#include "reports/FlyThroughCommands.h"

#include <QDialog>

class QListWidget;
class QListWidgetItem;

namespace mervanto {

class TShooterViews : public QDialog {
    Q_OBJECT
public:
    explicit TShooterViews(QWidget* parent = nullptr);
    // Shows the data's pictures; its Show must outlive the window.
    void load(ShooterViewsData& data);

    QListWidget* strip;

private:
    ShooterViewsData* data_ = nullptr;
};

// Shows the window modally until it is closed; always true.
bool RunShooterViews(QWidget* parent, ShooterViewsData& data);

} // namespace mervanto
