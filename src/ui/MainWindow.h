// TMervanto, the main tool window: owns the one workspace for the life of the program, shows what
// the core's panel holds and forwards every control, menu item and key to the core commands.
#pragma once

#include "app/EditCommands.h"
#include "app/Recovery.h"
#include "app/Workspace.h"
#include "ui/Cartoons.h"

#include <QComboBox>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QTimer;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mervanto {

class EditMenu;
class QtPrompter;
class ReportPrompter;
class SettingsStore;
class TInstructions;
class THelpWindow;
class TSpinButton;
class TRealView;
class TPlanView;
class ViewWindows;

// PropComboBox: dropping it down opens the prop tree instead of a list.
class TPropComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override { emit dropDown(); }
signals:
    void dropDown();
};

// StageNameEdit: the list is filled from the stages in use each time it drops down.
class TStageComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override {
        if (beforePopup) beforePopup();
        QComboBox::showPopup();
    }
};

// Cartoon: the selected type's picture at its top-left corner; reports double clicks in picture
// pixels and names the marker under the pointer as its tooltip.
class TCartoonView : public QWidget {
    Q_OBJECT
public:
    explicit TCartoonView(QWidget* parent = nullptr);
    void setPicture(const QImage* image, const PropType* type);
    int mouseX = 0; // CartoonMouseX, CartoonMouseY: the last pointer position over the picture
    int mouseY = 0;
signals:
    void doubleClicked(int x, int y);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const QImage* image_ = nullptr;
    const PropType* type_ = nullptr;
};

// TMervanto: the main tool window.
class TMervanto : public QMainWindow {
    Q_OBJECT
public:
    // mark, when given, draws the splash window's progress marks 0-5 as the windows come up.
    TMervanto(std::unique_ptr<Workspace> workspace, SettingsStore& store, QWidget* parent = nullptr,
              const std::function<void(int)>& mark = {});
    ~TMervanto() override;

    Workspace& workspace() { return *workspace_; }
    Prompter& prompter();
    // Talks to the user through another prompter from now on (a scripted one in tests).
    void usePrompter(ReportPrompter& prompter);
    // Start-up: the workspace reset, the main window's place and the first Deselect.
    void reset(const std::string& currentDir, const std::string& installDefault = {});

    // Copies what the core's panel holds into the controls without running their handlers.
    void refreshFromPanel();
    void refreshStageDetails();
    void showStageDetails(bool visible);
    TInstructions* stageDetails() const { return instructions_; }
    TRealView* realView() const { return realView_; }
    TPlanView* planView() const { return planView_; }
    // The help topic of one of the program's windows, -1 for none.
    int helpTopicOf(const QWidget* window) const;
    // Shows the main window with the 3D and plan views beside it.
    void showAll();
    // Files named on the command line or by a file manager, each opened as File, Open Stage or
    // Open Match would open it.
    void openFiles(const std::vector<std::string>& paths);
    // At start-up: recovery copies a crash left are offered back; the autosave starts.
    void offerRecovery();
    // The autosave's own copy, for tests: its path and whether it is written.
    const Autosave& autosave() const { return autosave_; }

    // The keyboard table for a key pressed in one of the controls it covers; true when consumed.
    bool handleKeyPress(QKeyEvent* event, KeyFocus focus);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What must hold for a menu entry to be enabled; checked after every command.
    enum class EnabledWhen { Always, StageOpen, CanUndo, CanRedo };
    // One entry of the menu bar: a command, a separator (no caption) or the Recent Files submenu (no
    // command). Menus come in the order of their first entries.
    struct MenuEntry {
        const char* menu;       // the menu's title
        const char* caption;    // "" for a separator
        const char* objectName; // what tests and help pages find the entry by
        const char* shortcut;   // QKeySequence text, several apart by "; "; each works in every window
        void (*command)(TMervanto& window);
        EnabledWhen enabled = EnabledWhen::Always;
        bool checkable = false;
    };
    static const std::vector<MenuEntry>& menuEntries();
    bool isEnabled(EnabledWhen when) const;

    void buildMenu();
    void buildControls();
    void buildChooser();
    void openChooser();
    void closeChooser();
    void chooserItemChanged(QTreeWidgetItem* item);
    void positionEdited(PositionBox box, const QString& text);
    // Runs a command, shows what it throws (a conversion error) in the standard box, and refreshes
    // the windows.
    void run(const std::function<void()>& command);
    // run, then a fresh history when the command replaced the document (a file opened, a new match).
    void runReplacing(const std::function<void()>& command);
    void exitProgram();
    // A text or number box: every key typed there is the box's.
    bool isTextBox(const QObject* object) const;
    // The focus goes to the panel itself, out of every box.
    void leaveBoxes();
    bool confirmExit();
    void writeWindowPlaces();

    void autosaveNow();

    std::unique_ptr<Workspace> workspace_;
    Autosave autosave_;
    QTimer* autosaveTimer_ = nullptr;
    SettingsStore& store_;
    std::unique_ptr<QtPrompter> prompter_;
    ReportPrompter* prompt_;
    TRealView* realView_ = nullptr;
    TPlanView* planView_ = nullptr;
    std::unique_ptr<ViewWindows> viewWindows_;
    CartoonStore cartoons_;
    TInstructions* instructions_ = nullptr;
    THelpWindow* help_ = nullptr;
    bool leaving_ = false;
    std::string shownStageName_;
    struct {
        const QKeyEvent* event = nullptr;
        quint64 timestamp = 0;
        int key = 0;
    } filteredKey_;

    TPropComboBox* propCombo_ = nullptr;
    QTreeWidget* propView_ = nullptr;
    QToolButton* propExpClose_ = nullptr;
    QLineEdit* selected_[4] = {}; // X, Z, Y, Rot
    QList<QWidget*> positionWidgets_;
    TSpinButton* heightSpin_ = nullptr;
    QPushButton* constButton_ = nullptr;
    QPushButton* propButton_ = nullptr;
    TCartoonView* cartoon_ = nullptr;
    QLineEdit* parameterEdit_ = nullptr;
    QSlider* slider_ = nullptr;
    QLineEdit* sliderMinimum_ = nullptr;
    QLineEdit* sliderValue_ = nullptr;
    QLineEdit* sliderMaximum_ = nullptr;
    QList<QWidget*> parameterLabels_;
    TStageComboBox* stageName_ = nullptr;
    QLineEdit* stageRound_ = nullptr;
    QCheckBox* stageRoundManual_ = nullptr;
    QLineEdit* matchRound_ = nullptr;
    QPushButton* stageDetailsButton_ = nullptr;
    QAction* stageDetailsAction_ = nullptr;
    QList<QObject*> stageCommands_; // buttons enabled only while a stage is open
    std::vector<std::pair<QAction*, EnabledWhen>> menuStates_;
    QLabel* status_ = nullptr;
    QLabel* selectionCount_ = nullptr; // "3 props selected" with several
    EditMenu* editMenu_ = nullptr;     // Undo and Redo
};

} // namespace mervanto
