// TMervanto, the main tool window: owns the one workspace for the life of the program.
// For now it shows the match name and ends through Exit or the close box.
#pragma once

#include "app/Workspace.h"

#include <QMainWindow>
#include <memory>

namespace mervanto {

class SettingsStore;

class TMervanto : public QMainWindow {
    Q_OBJECT
public:
    TMervanto(std::unique_ptr<Workspace> workspace, SettingsStore& store, QWidget* parent = nullptr);
    ~TMervanto() override;

    Workspace& workspace() { return *workspace_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void exitProgram();
    bool confirmExit();
    void writeWindowPlaces();

    std::unique_ptr<Workspace> workspace_;
    SettingsStore& store_;
    bool leaving_ = false;
};

} // namespace mervanto
