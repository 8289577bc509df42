// The main window's controls, under the object names the tests and help pages use, laid out at
// fixed places in the 250 x 506 tool window. Every handler forwards to a core command and then
// copies the core's panel back.
#include "ui/MainWindow.h"

#include "app/About.h"
#include "app/FileCommands.h"
#include "app/GivenFiles.h"
#include "app/GroupSelection.h"
#include "app/History.h"
#include "app/MatchCommands.h"
#include "app/MoveProps.h"
#include "app/Options.h"
#include "app/ParameterPanel.h"
#include "app/PropFinder.h"
#include "app/RangeEditor.h"
#include "app/StageCommands.h"
#include "app/Startup.h"
#include "model/Units.h"
#include "render/SceneRenderer.h"
#include "reports/FlyThroughCommands.h"
#include "reports/MatchPack.h"
#include "reports/PlanExport.h"
#include "reports/Publish.h"
#include "reports/ReportCommands.h"
#include "reports/StageGltf.h"
#include "ui/DialogKit.h"
#include "ui/EditMenu.h"
#include "ui/HelpWindow.h"
#include "ui/QtPrompter.h"
#include "ui/StageDetailsWindow.h"
#include "ui/views/GlCanvas.h"
#include "ui/views/PlanView.h"
#include "ui/views/RealView.h"
#include "ui/views/ViewWindows.h"
// TCheckStages
#include "app/StageChecks.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFrame>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <exception>
#include <map>

namespace mervanto {

namespace {

// The tree opens at the combo's place, (2, 2), so at 238 x 261 it reaches x = 240 and y = 263 and
// stays inside the panel. openChooser also uses the width to place the close button.
constexpr int kChooserWidth = 238;
constexpr int kChooserHeight = 261;

// Little pictures of the quick-add buttons' props, in the order of kQuickAddButtons, drawn at
// ratio device pixels to the window pixel.
QPixmap QuickAddPixmap(int button, int ratio) {
    // The picture is 18 x 16 window pixels, so ratio 2 gives 36 x 32 device pixels. Setting the
    // ratio before the painter starts lets the drawing below use the same 18 x 16 coordinates at
    // any ratio.
    QPixmap pixmap(18 * ratio, 16 * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor paper(205, 160, 105), steel(120, 124, 140), noShoot(245, 245, 245);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    auto classic = [&p](const QColor& fill) {
        p.setBrush(fill);
        p.drawPolygon(QPolygonF{QPointF(6, 3), QPointF(12, 3), QPointF(14, 6), QPointF(14, 12),
                                QPointF(12, 15), QPointF(6, 15), QPointF(4, 12), QPointF(4, 6)});
        p.drawRect(QRectF(7.5, 0.5, 3, 2.5));
    };
    auto metric = [&p](const QColor& fill) {
        p.setBrush(fill);
        p.drawRect(QRectF(4.5, 3.5, 9, 12));
        p.drawRect(QRectF(7.5, 0.5, 3, 3));
    };
    // Changes the painter's pen and doesn't put it back, so a case that uses it draws the body
    // first; otherwise the outline would come out in the thicker black pen too.
    auto cross = [&p] {
        p.setPen(QPen(Qt::black, 1.4));
        p.drawLine(QPointF(5, 5), QPointF(13, 13));
        p.drawLine(QPointF(13, 5), QPointF(5, 13));
    };
    // neck is half the width of the body's top edge around x = 9: 1 makes it run from 8 to 10, 2
    // from 7 to 11. The foot runs from 5 to 13 in both.
    auto popper = [&p, &steel](double neck) {
        p.setBrush(steel);
        p.drawEllipse(QPointF(9, 3.5), 3, 3);
        p.drawPolygon(QPolygonF{QPointF(9 - neck, 6), QPointF(9 + neck, 6), QPointF(13, 14), QPointF(5, 14)});
        p.drawLine(QPointF(3, 15), QPointF(15, 15));
    };
    // The numbers are positions in kQuickAddButtons, which buildControls passes while it walks
    // that list. Reordering the list means reordering these cases; an index past 7 gets the
    // default picture.
    switch (button) {
    case 0:
        classic(paper);
        break;
    case 1:
        classic(noShoot);
        cross();
        break;
    case 2:
        popper(1);
        break;
    case 3:
        popper(2);
        break;
    case 4:
        metric(paper);
        break;
    case 5:
        metric(noShoot);
        cross();
        break;
    case 6:
        p.setBrush(steel);
        p.drawEllipse(QPointF(9, 6), 5, 5);
        p.drawLine(QPointF(9, 11), QPointF(9, 15));
        break;
    case 7:
        p.setBrush(steel);
        p.drawRect(QRectF(5.5, 1.5, 7, 9));
        p.drawLine(QPointF(9, 11), QPointF(9, 15));
        break;
    default:
        p.setBrush(QColor(60, 110, 170));
        p.drawRect(QRectF(4.5, 3, 9, 11.5));
        p.drawEllipse(QRectF(4.5, 1, 9, 4));
        break;
    }
    return pixmap;
}

// Sharp at desktop scales up to 300 %; the icon takes the nearest picture.
QIcon QuickAddIcon(int button) {
    QIcon icon;
    for (const int ratio : {1, 2, 3}) icon.addPixmap(QuickAddPixmap(button, ratio));
    return icon;
}

// Equal text returns early because setText would move the cursor to the end while the user is
// typing. The blocker keeps the box from reporting a change that came from the core rather than
// from the user.
void SetTextQuietly(QLineEdit* edit, const std::string& text) {
    const QString t = QString::fromStdString(text);
    if (edit->text() == t) return;
    const QSignalBlocker block(edit);
    edit->setText(t);
}

} // namespace

// ---- TCartoonView ----

TCartoonView::TCartoonView(QWidget* parent) : QWidget(parent) {
    setObjectName("Cartoon");
    // Without tracking, Qt sends move events only while a button is held, and MouseX and MouseY
    // would not follow a free pointer.
    setMouseTracking(true);
    // The 248 x 204 frame around it has a border of 2 on each side, which leaves exactly 244 x
    // 200.
    setFixedSize(244, 200);
}

void TCartoonView::setPicture(const QImage* image, const PropType* type) {
    if (image == image_ && type == type_) return;
    image_ = image;
    type_ = type;
    update();
}

bool TCartoonView::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        // The marker is looked up when the tip is asked for, so the text fits the spot under the
        // pointer. With no type set the text is empty and a tip still showing is hidden.
        const QString text = type_ ? CartoonMarkerAt(*type_, help->pos().x(), help->pos().y()) : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text + " - double-click to edit", this);
        return true;
    }
    return QWidget::event(e);
}

void TCartoonView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (image_ && !image_->isNull()) p.drawImage(0, 0, *image_);
}

void TCartoonView::mouseMoveEvent(QMouseEvent* e) {
    mouseX = e->position().toPoint().x();
    mouseY = e->position().toPoint().y();
}

void TCartoonView::mouseDoubleClickEvent(QMouseEvent* e) {
    mouseX = e->position().toPoint().x();
    mouseY = e->position().toPoint().y();
    emit doubleClicked(mouseX, mouseY);
}

// ---- TMervanto ----

TMervanto::TMervanto(std::unique_ptr<Workspace> workspace, SettingsStore& store, QWidget* parent,
                     const std::function<void(int)>& mark)
    : QMainWindow(parent), workspace_(std::move(workspace)), store_(store),
      prompter_(std::make_unique<QtPrompter>(this)), prompt_(prompter_.get()) {
    setObjectName("Mervanto");
    setWindowTitle("Mervanto");
    workspace_->View.ViewDepth = 10000;
    workspace_->Match.InstructionsVisible = 0;
    const auto progress = [&mark](int k) {
        if (mark) mark(k);
    };
    progress(0);
    progress(1);
    cartoons_.build(workspace_->Catalogue, qApp->devicePixelRatio());
    realView_ = new TRealView(*workspace_, store_, *prompt_, this);
    progress(2);
    progress(3);
    planView_ = new TPlanView(*workspace_, store_, *prompt_, *realView_, this);
    progress(4);
    progress(5);

    instructions_ = new TInstructions(*workspace_, this);
    // The stage details window takes the prop keys only: no arrows, no Escape.
    instructions_->keyHandler = [this](QKeyEvent* e) {
        const Key key = ViewKeyOf(e);
        if (key == Key::Escape || key == Key::Left || key == Key::Right) return false;
        return handleKeyPress(e, KeyFocus::Main);
    };
    const WindowPlace place = ReadInstructionsPlace(store_);
    instructions_->move(place.Left, place.Top);
    connect(instructions_, &TInstructions::closedByUser, this,
            [this] { run([this] { StageDetailsClosed(*workspace_); }); });

    help_ = new THelpWindow(this);
    // One help key for the main window and its tool windows: Qt counts a tool window's parent as
    // active too, so a shortcut per window would make F1 ambiguous there and fire none.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::ApplicationShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        if (const int topic = helpTopicOf(QApplication::activeWindow()); topic >= 0) help_->showTopic(topic);
    });

    autosaveTimer_ = new QTimer(this);
    autosaveTimer_->setObjectName("AutosaveTimer");
    connect(autosaveTimer_, &QTimer::timeout, this, [this] { autosaveNow(); });

    buildMenu();
    buildControls();
    setFixedSize(250, 506);
    // The views and dialogs are told to repaint from here on.
    viewWindows_ = std::make_unique<ViewWindows>(
        *realView_, *planView_,
        MainWindowHooks{[this] { refreshFromPanel(); }, [this] { refreshStageDetails(); },
                        [this](bool visible) { showStageDetails(visible); }});
    workspace_->Views = viewWindows_.get();
}

TMervanto::~TMervanto() {
    // Children go after the workspace; none of their signals may reach it on the way.
    for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
    // From here on the workspace can't call on views that are about to be deleted.
    workspace_->Views = nullptr;
    // The views draw from the workspace: they go while it is still there.
    delete planView_;
    // Deleted after the plan view, which was given a reference to it.
    delete realView_;
}

void TMervanto::showAll() {
    KeepWindowsOnScreen();
    show();
    realView_->show();
    planView_->show();
    QWidget* windows[] = {this, realView_, planView_, instructions_};
    if (!WindowPlacesStored(store_)) {
        // First start: side by side, none covering another.
        const auto frameOf = [](const QWidget* w) {
            const QRect f = w->frameGeometry();
            return WindowPlace{f.top(), f.left(), f.height(), f.width()};
        };
        const QRect a = screen()->availableGeometry();
        const WindowPlaces p =
            SideBySide({frameOf(this), frameOf(realView_), frameOf(planView_), frameOf(instructions_)},
                       {a.left(), a.top(), a.width(), a.height()});
        const WindowPlace* places[] = {&p.Main, &p.RealView, &p.PlanView, &p.Instructions};
        for (int i = 0; i < 4; ++i) {
            QWidget* w = windows[i];
            const QSize decoration = w->frameGeometry().size() - w->size();
            if (w != this)
                w->resize(places[i]->Width - decoration.width(), places[i]->Height - decoration.height());
            w->move(places[i]->Left, places[i]->Top);
        }
    }
    for (QWidget* w : windows) KeepOnScreen(*w);
    // A window manager may place a window itself when it first maps it; once it is up, the place
    // read or laid out above is given again.
    std::vector<std::pair<QPointer<QWidget>, QPoint>> wanted;
    for (QWidget* w : windows) wanted.emplace_back(w, w->pos());
    QTimer::singleShot(200, this, [wanted] {
        for (const auto& [w, at] : wanted)
            if (w && w->isVisible() && w->pos() != at) {
                w->move(at);
                KeepOnScreen(*w);
            }
    });
}

void TMervanto::offerRecovery() {
    bool opened = false;
    run([this, &opened] { opened = OfferRecoveryCopies(*workspace_, *prompt_, RecoveryFolder()); });
    if (opened) {
        // The work taken back is in no file: it stays marked until saved, and has a copy again.
        StartHistory(*workspace_);
        MarkUnsaved(*workspace_);
        if (editMenu_) editMenu_->refresh();
        refreshFromPanel();
        autosaveNow();
    }
}

void TMervanto::autosaveNow() {
    AutosaveNow(*workspace_, autosave_);
}

void TMervanto::openFiles(const std::vector<std::string>& paths) {
    // An opened file starts the undo history afresh, as File, Open Stage and Open Match do.
    for (const std::string& path : paths) runReplacing([&] { OpenGivenFile(*workspace_, *prompt_, path); });
}

int TMervanto::helpTopicOf(const QWidget* window) const {
    if (window == this) return kHelpMainWindow;
    if (window == realView_) return kHelpRealView;
    if (window == planView_) return kHelpPlanView;
    if (window == instructions_) return kHelpStageDetails;
    return -1; // a dialog: its own help, or none
}

Prompter& TMervanto::prompter() {
    return *prompt_;
}

void TMervanto::usePrompter(ReportPrompter& prompter) {
    prompt_ = &prompter;
}

void TMervanto::reset(const std::string& currentDir, const std::string& installDefault) {
    const std::vector<std::string> lost = ResetWorkspace(*workspace_, store_, currentDir, installDefault);
    LoadRecentFiles(workspace_->Recent, store_);
    const WindowPlace place = ReadMainWindowPlace(store_);
    move(place.Left, place.Top);
    help_->setInstallDirectory(workspace_->Settings.InstallDirectory);
    // The settings just read hold the snap.
    realView_->syncSnapButton();
    planView_->syncSnapButton();
    // The range library may have moved the far plane.
    realView_->formResize();
    refreshFromPanel();
    refreshStageDetails();
    // A changed match is written aside every few minutes, whatever else runs.
    autosave_.Path = OwnRecoveryPath(RecoveryFolder());
    autosaveTimer_->start(AutosaveMilliseconds(store_));
    if (!lost.empty()) prompter().Warning(JoinedLines(lost));
}

// The menu bar, in the order shown. Every command runs through run(), one undo step each; those that
// may replace the document start the history afresh. Keep captions and object names: the help pages
// and the tests find entries by them.
const std::vector<TMervanto::MenuEntry>& TMervanto::menuEntries() {
    using W = TMervanto;
    using E = EnabledWhen;
    static const std::vector<MenuEntry> entries = {
        {"&File", "New Stage", "NewStageAction", "",
         [](W& w) { w.run([&w] { NewStage(w.workspace(), *w.prompt_); }); }},
        {"&File", "Clear Stage", "ClearStageAction", "",
         [](W& w) { w.run([&w] { ClearStage(w.workspace(), *w.prompt_); }); }, E::StageOpen},
        {"&File", "New Match", "NewMatchAction", "Ctrl+N",
         [](W& w) { w.runReplacing([&w] { NewMatch(w.workspace(), *w.prompt_); }); }},
        {"&File", "Close Match", "CloseMatchAction", "",
         [](W& w) { w.runReplacing([&w] { CloseMatch(w.workspace(), *w.prompt_); }); }},
        {"&File", "", "", "", nullptr},
        {"&File", "Open Stage", "OpenStageAction", "",
         [](W& w) { w.runReplacing([&w] { OpenStage(w.workspace(), *w.prompt_); }); }},
        {"&File", "Save Stage", "SaveStageAction", "",
         [](W& w) { w.run([&w] { SaveStage(w.workspace(), *w.prompt_); }); }, E::StageOpen},
        {"&File", "Open Match", "OpenMatchAction", "Ctrl+O",
         [](W& w) { w.runReplacing([&w] { OpenMatch(w.workspace(), *w.prompt_); }); }},
        {"&File", "Save Match", "SaveMatchAction", "",
         [](W& w) { w.run([&w] { SaveMatch(w.workspace(), *w.prompt_); }); }},
        {"&File", "", "", "", nullptr},
        // Save writes back to the file last opened or saved; Save As asks.
        {"&File", "Save", "SaveAction", "Ctrl+S",
         [](W& w) { w.run([&w] { SaveDocument(w.workspace(), *w.prompt_); }); }},
        {"&File", "Save As...", "SaveAsAction", "Ctrl+Shift+S",
         [](W& w) { w.run([&w] { SaveDocumentAs(w.workspace(), *w.prompt_); }); }},
        {"&File", "", "", "", nullptr},
        {"&File", "Recent Files", "RecentFilesMenu", "", nullptr}, // filled as the File menu opens
        {"&File", "", "", "", nullptr},
        {"&File", "Export Plan...", "ExportPlanAction", "",
         [](W& w) { w.run([&w] { ExportPlan(w.workspace(), *w.prompt_); }); }},
        {"&File", "Export Match Pack (PDF)...", "ExportMatchPackAction", "",
         [](W& w) { w.run([&w] { ExportMatchPack(w.workspace(), *w.prompt_, *w.viewWindows_); }); }},
        {"&File", "Export Stage 3D (glTF)...", "ExportGltfAction", "",
         [](W& w) { w.run([&w] { ExportStageGltf(w.workspace(), *w.prompt_); }); }, E::StageOpen},
        {"&File", "Publish Match...", "PublishMatchAction", "",
         [](W& w) { w.run([&w] { PublishMatchCommand(w.workspace(), *w.prompt_, *w.viewWindows_); }); },
         E::StageOpen},
        {"&File", "", "", "", nullptr},
        {"&File", "Exit", "ExitAction", "", [](W& w) { w.exitProgram(); }},

        {"&Edit", "Undo", "UndoAction", "Ctrl+Z", [](W& w) { w.run([&w] { UndoStep(w.workspace()); }); },
         E::CanUndo},
        {"&Edit", "Redo", "RedoAction", "Ctrl+Shift+Z; Ctrl+Y",
         [](W& w) { w.run([&w] { RedoStep(w.workspace()); }); }, E::CanRedo},
        {"&Edit", "", "", "", nullptr},
        // Ctrl+A reaches every window of the program, as Undo does; a text box keeps it for its text.
        {"&Edit", "Select All", "SelectAllAction", "Ctrl+A",
         [](W& w) { w.run([&w] { SelectAll(w.workspace()); }); }},
        {"&Edit", "Mirror Left-Right", "MirrorAction", "",
         [](W& w) { w.run([&w] { MirrorSelection(w.workspace()); }); }},
        // The prop commands from the menu always, also while a box keeps the keys for its text; the
        // keys shown work in the views, the prop list and the panel, through their key tables.
        {"&Edit", "", "", "", nullptr},
        {"&Edit", "Copy\tCtrl+C", "CopyAction", "",
         [](W& w) { w.run([&w] { Copy(w.workspace(), *w.prompt_); }); }},
        {"&Edit", "Paste\tCtrl+V", "PasteAction", "",
         [](W& w) { w.run([&w] { Paste(w.workspace(), *w.prompt_); }); }},
        {"&Edit", "Delete\tDel", "DeleteAction", "",
         [](W& w) { w.run([&w] { DeleteSelected(w.workspace()); }); }},

        {"Setup", "Options", "OptionsAction", "",
         [](W& w) {
             w.run([&w] { ShowOptions(w.workspace(), *w.prompt_, w.store_); });
             w.autosaveTimer_->start(AutosaveMilliseconds(w.store_)); // a new interval from now
             // A new install folder brings its help pages and ranges, whose far plane the 3D view takes.
             w.help_->setInstallDirectory(w.workspace().Settings.InstallDirectory);
             w.realView_->formResize();
         }},
        {"Setup", "Ranges", "RangesAction", "",
         [](W& w) { w.run([&w] { EditRanges(w.workspace(), *w.prompt_); }); }},
        {"Setup", "Match Details", "MatchDetailsAction", "",
         [](W& w) { w.run([&w] { MatchDetails(w.workspace(), *w.prompt_); }); }},
        {"Setup", "Stage Details", "StageDetailsAction", "",
         [](W& w) { w.run([&w] { ToggleStageDetails(w.workspace()); }); }, E::Always, true},

        {"Tools", "Renumber Targets", "RenumberTargetsAction", "",
         [](W& w) { w.run([&w] { RenumberTargets(w.workspace()); }); }, E::StageOpen},
        {"Tools", "ReOrder Stages", "ReOrderStagesAction", "",
         [](W& w) { w.run([&w] { ReorderStages(w.workspace(), *w.prompt_); }); }},
        {"Tools", "Prop Quick Report", "PropQuickReportAction", "",
         [](W& w) { w.run([&w] { PropQuickReport(w.workspace(), *w.prompt_); }); }},
        {"Tools", "Find or Select Props", "FindPropsAction", "",
         [](W& w) { w.run([&w] { FindProps(w.workspace(), *w.prompt_); }); }},
        {"Tools", "Check Stages", "CheckStagesAction", "",
         [](W& w) { w.run([&w] { CheckStagesCommand(w.workspace(), *w.prompt_); }); }},
        {"Tools", "Shooter's Views", "ShooterViewsAction", "",
         [](W& w) { w.run([&w] { ShooterViewsCommand(w.workspace(), *w.prompt_, *w.viewWindows_); }); },
         E::StageOpen},
        {"Tools", "Make Fly-Through...", "FlyThroughAction", "",
         [](W& w) { w.run([&w] { MakeFlyThroughCommand(w.workspace(), *w.prompt_, *w.viewWindows_); }); },
         E::StageOpen},
        {"Tools", "Move All Props in a Stage", "MovePropsAction", "",
         [](W& w) { w.run([&w] { MoveAllProps(w.workspace(), *w.prompt_); }); }},
        {"Tools", "Make RTF Profile Book", "ProfileBookAction", "",
         [](W& w) {
             w.run([&w] {
                 MakeRtfBook(w.workspace(), *w.prompt_, *w.viewWindows_, BookletKind::Profile, &w.store_);
             });
         }},
        {"Tools", "Make RTF Construction Book", "ConstructionBookAction", "",
         [](W& w) {
             w.run([&w] {
                 MakeRtfBook(w.workspace(), *w.prompt_, *w.viewWindows_, BookletKind::Construction,
                             &w.store_);
             });
         }},

        {"Help", "Help", "HelpAction", "", [](W& w) { w.help_->showTopic(kHelpContents); }},
        {"Help", "About", "AboutAction", "",
         [](W& w) {
             w.run([&w] {
                 ShowAboutBox(*w.prompt_, [&w](int width) { return w.realView_->openGlInfo(width); });
             });
         }},
        {"Help", "Color Picker", "ColorPickerAction", "",
         [](W& w) {
             // The system's colour dialog, for finding a colour's numbers; the choice is used nowhere.
             QColorDialog picker(Qt::white, &w);
             picker.setObjectName("ColorPicker");
             picker.exec();
         }},
        {"Help", "BenchMark", "BenchMarkAction", "",
         [](W& w) { w.run([&w] { w.prompt_->Information(w.realView_->runBenchMark()); }); }},
    };
    return entries;
}

bool TMervanto::isEnabled(EnabledWhen when) const {
    switch (when) {
    case EnabledWhen::Always:
        return true;
    case EnabledWhen::StageOpen:
        return StageOpen(*workspace_);
    case EnabledWhen::CanUndo:
        return CanUndo(workspace_->History);
    case EnabledWhen::CanRedo:
        return CanRedo(workspace_->History);
    }
    return true;
}

void TMervanto::runReplacing(const std::function<void()>& command) {
    run(command);
    if (editMenu_) editMenu_->restartIfChanged();
}

void TMervanto::buildMenu() {
    std::map<std::string, QMenu*> menus;
    QMenu* recent = nullptr;
    for (const MenuEntry& entry : menuEntries()) {
        QMenu*& menu = menus[entry.menu];
        if (!menu) menu = menuBar()->addMenu(entry.menu);
        if (!*entry.caption) {
            menu->addSeparator();
            continue;
        }
        if (!entry.command) {
            recent = menu->addMenu(entry.caption);
            recent->setObjectName(entry.objectName);
            continue;
        }
        QAction* a = menu->addAction(entry.caption);
        a->setObjectName(entry.objectName);
        if (*entry.shortcut) {
            a->setShortcuts(QKeySequence::listFromString(entry.shortcut));
            // The views and the stage details window are windows of their own: the keys work there too.
            a->setShortcutContext(Qt::ApplicationShortcut);
        }
        a->setCheckable(entry.checkable);
        connect(a, &QAction::triggered, this, [this, command = entry.command] { command(*this); });
        if (entry.enabled != EnabledWhen::Always) menuStates_.emplace_back(a, entry.enabled);
    }
    stageDetailsAction_ = menuBar()->findChild<QAction*>("StageDetailsAction");
    editMenu_ = new EditMenu(
        *menuBar()->findChild<QAction*>("UndoAction"), *menuBar()->findChild<QAction*>("RedoAction"),
        *workspace_, [this](const QWidget* window) { return helpTopicOf(window) >= 0; },
        [this] { refreshFromPanel(); });

    statusBar()->setObjectName("MervantoStatus");
    statusBar()->setToolTip("Match Name");
    // A permanent label: the bar's own message would be wiped by every menu hint.
    status_ = new QLabel(this);
    status_->setObjectName("MervantoStatusText");
    statusBar()->addWidget(status_, 1);
    selectionCount_ = new QLabel(this);
    selectionCount_->setObjectName("SelectionCount");
    statusBar()->addPermanentWidget(selectionCount_);
    statusBar()->setSizeGripEnabled(false);

    // ---- Recent Files: filled each time the File menu opens; and the title bar, which also follows
    // edits made outside the commands (Stage Details) ----
    recent->setToolTipsVisible(true); // the whole path of an entry shown cut
    connect(menus["&File"], &QMenu::aboutToShow, this, [this, recent] {
        recent->clear();
        const std::vector<std::string>& paths = workspace_->Recent.Paths;
        for (int i = 0; i < int(paths.size()); ++i) {
            const QString path = QString::fromStdString(paths[i]);
            QString shown = path;
            if (const QString home = QDir::homePath(); home != "/" && path.startsWith(home + "/"))
                shown = "~" + path.mid(home.size());
            shown = recent->fontMetrics().elidedText(shown, Qt::ElideMiddle, 420).replace("&", "&&");
            QAction* a = recent->addAction(QString("&%1 %2").arg(i + 1).arg(shown));
            a->setToolTip(path);
            connect(a, &QAction::triggered, this,
                    [this, i] { runReplacing([this, i] { OpenRecentFile(*workspace_, *prompt_, i); }); });
        }
        recent->menuAction()->setEnabled(!paths.empty());
    });
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { setWindowTitle(QString::fromStdString(MainWindowTitle(workspace_->Match))); });
}

void TMervanto::buildControls() {
    Workspace& ws = *workspace_;
    auto* central = new QWidget(this);
    central->setObjectName("MervantoPanel");
    QFont font = central->font();
    font.setPixelSize(11);
    central->setFont(font);
    setCentralWidget(central);

    auto label = [central](const char* text, int x, int y, int w) {
        auto* l = new QLabel(text, central);
        l->setGeometry(x, y, w, 13);
        return l;
    };
    auto button = [central](const char* name, const char* caption, const char* hint, QRect at) {
        auto* b = new QPushButton(caption, central);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setGeometry(at);
        b->setFocusPolicy(Qt::NoFocus); // keys stay with the box being typed in
        return b;
    };
    auto box = [central](const char* name, const char* hint, QRect at, bool readOnly) {
        auto* e = new QLineEdit(central);
        e->setObjectName(name);
        if (hint) e->setToolTip(hint);
        e->setGeometry(at);
        e->setReadOnly(readOnly);
        return e;
    };

    // Prop chooser, Add, Delete, Deselect.
    propCombo_ = new TPropComboBox(central);
    propCombo_->setObjectName("PropComboBox");
    propCombo_->setToolTip("Choose a Prop");
    propCombo_->addItem(kChooseProps);
    propCombo_->setGeometry(2, 2, 118, 22);
    connect(propCombo_, &TPropComboBox::dropDown, this, &TMervanto::openChooser);
    QPushButton* add = button("AddButton", "Add", "Add a Prop", {122, 2, 40, 22});
    stageCommands_ << add;
    connect(add, &QPushButton::clicked, this, [this, &ws] { run([&] { Add(ws, *prompt_); }); });
    connect(button("DelButton", "Del", "Delete Selected object", {164, 2, 40, 22}), &QPushButton::clicked,
            this, [this, &ws] { run([&] { DeleteSelected(ws); }); });
    connect(button("DeselectButton", "Desel", "Deselect object", {206, 2, 42, 22}), &QPushButton::clicked,
            this, [this, &ws] { run([&] { Deselect(ws); }); });

    int i = 0;
    for (const QuickAddButton& q : kQuickAddButtons) {
        const std::string type = q.TypeName;
        QPushButton* b = button(q.ObjectName, "", q.Hint, {2 + i * 27, 26, 26, 20});
        b->setIcon(QuickAddIcon(i));
        b->setIconSize(QSize(18, 16));
        stageCommands_ << b;
        connect(b, &QPushButton::clicked, this,
                [this, &ws, type] { run([&] { QuickAdd(ws, *prompt_, type); }); });
        ++i;
    }

    // The parameter panel.
    auto* frame = new QFrame(central);
    frame->setObjectName("CartoonPanel");
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(2);
    frame->setGeometry(1, 48, 248, 204);
    cartoon_ = new TCartoonView(frame);
    cartoon_->move(2, 2);
    connect(cartoon_, &TCartoonView::doubleClicked, this,
            [this, &ws](int x, int y) { run([&] { CartoonDoubleClick(ws, x, y); }); });

    parameterLabels_ << label("Editing", 2, 257, 44);
    parameterEdit_ = box("ParameterEdit", nullptr, {46, 254, 202, 20}, true);
    slider_ = new QSlider(Qt::Horizontal, central);
    slider_->setObjectName("Slider");
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setGeometry(2, 275, 246, 24);
    connect(slider_, &QSlider::valueChanged, this, [this, &ws](int v) { run([&] { SliderMoved(ws, v); }); });
    parameterLabels_ << label("Minimum", 2, 299, 78) << label("Dimension", 86, 299, 78)
                     << label("Maximum", 170, 299, 78);
    sliderMinimum_ = box("SliderMinimum", "Minimum value of slider", {2, 312, 78, 20}, true);
    sliderValue_ = box("SliderValue", nullptr, {86, 312, 78, 20}, false);
    sliderMaximum_ = box("SliderMaximum", "Maximum value of slider", {170, 312, 78, 20}, true);
    connect(sliderValue_, &QLineEdit::textEdited, this,
            [this, &ws](const QString& t) { run([&] { SliderValueTyped(ws, t.toStdString()); }); });
    connect(sliderValue_, &QLineEdit::editingFinished, this,
            [this, &ws] { run([&] { SliderValueEntered(ws, *prompt_); }); });

    // The position boxes with their steps.
    positionWidgets_ << label("From Left", 2, 334, 56) << label("From Back", 60, 334, 56)
                     << label("Height", 122, 334, 56) << label("Rot.", 186, 334, 40);
    const char* names[4] = {"SelectedX", "SelectedZ", "SelectedY", "SelectedRot"};
    const char* hints[4] = {"Dimension from Left of range", "Dimension from back of range", "Base Height",
                            "Rotation in Deg."};
    const QRect places[4] = {{2, 347, 56, 20}, {60, 347, 56, 20}, {118, 347, 52, 20}, {186, 347, 30, 20}};
    for (int b = 0; b < 4; ++b) {
        selected_[b] = box(names[b], hints[b], places[b], false);
        selected_[b]->setAlignment(Qt::AlignRight);
        const auto which = static_cast<PositionBox>(b);
        connect(selected_[b], &QLineEdit::textEdited, this,
                [this, which](const QString& t) { positionEdited(which, t); });
        // Checked once the box is left or Enter is pressed, so partial numbers can be typed.
        connect(selected_[b], &QLineEdit::editingFinished, this,
                [this, &ws, which] { run([&] { PositionEntered(ws, *prompt_, which); }); });
        positionWidgets_ << selected_[b];
    }
    heightSpin_ = new TSpinButton(central);
    heightSpin_->setObjectName("HeightSpin");
    heightSpin_->setGeometry(170, 347, 14, 20);
    connect(heightSpin_, &TSpinButton::upClicked, this, [this, &ws] { run([&] { HeightStep(ws, true); }); });
    connect(heightSpin_, &TSpinButton::downClicked, this,
            [this, &ws] { run([&] { HeightStep(ws, false); }); });
    positionWidgets_ << heightSpin_;
    auto* left = new QToolButton(central);
    left->setObjectName("RotateLeftButton");
    left->setArrowType(Qt::LeftArrow);
    left->setToolTip("Rotate left 3 degrees");
    left->setGeometry(217, 347, 15, 20);
    left->setFocusPolicy(Qt::NoFocus);
    connect(left, &QToolButton::clicked, this, [this, &ws] { run([&] { RotateStep(ws, true); }); });
    auto* right = new QToolButton(central);
    right->setObjectName("RotateRightButton");
    right->setArrowType(Qt::RightArrow);
    right->setToolTip("Rotate right 3 degrees");
    right->setGeometry(233, 347, 15, 20);
    right->setFocusPolicy(Qt::NoFocus);
    connect(right, &QToolButton::clicked, this, [this, &ws] { run([&] { RotateStep(ws, false); }); });

    // "Const" / "Prop" and the stage details toggle.
    constButton_ = button("ConstructionItemButton", "Const", "Construction Item", {2, 370, 44, 22});
    propButton_ = button("StockItemButton", "Prop", "Prop Item", {48, 370, 44, 22});
    auto* items = new QButtonGroup(this);
    for (QPushButton* b : {constButton_, propButton_}) {
        b->setCheckable(true);
        items->addButton(b);
    }
    items->setExclusive(true);
    propButton_->setChecked(true);
    connect(items, &QButtonGroup::buttonClicked, this, [this, &ws](QAbstractButton* b) {
        const bool construction = b == constButton_;
        run([&] { SetConstructionItem(ws, construction); });
    });
    stageDetailsButton_ = button("StageDetailsButton", "Stage Details Dialog", "Turn on Stage Details Dialog",
                                 {96, 370, 152, 22});
    stageDetailsButton_->setCheckable(true);
    connect(stageDetailsButton_, &QPushButton::clicked, this,
            [this, &ws] { run([&] { ToggleStageDetails(ws); }); });

    // The stage box and the round counts.
    label("Stage Name", 2, 398, 72);
    stageName_ = new TStageComboBox(central);
    stageName_->setObjectName("StageNameEdit");
    stageName_->setToolTip("Choose a Stage, Dbl Click to change Stage name");
    stageName_->setEditable(true);
    stageName_->setInsertPolicy(QComboBox::NoInsert);
    stageName_->setMaxCount(kStageSlots);
    stageName_->setGeometry(76, 394, 172, 22);
    stageName_->beforePopup = [this] {
        const QString text = stageName_->currentText();
        const QSignalBlocker block(stageName_);
        stageName_->clear();
        // Each line carries its slot: two stages may share a name.
        const std::vector<std::string> names = StageNames(*workspace_);
        const std::vector<int> stageSlots = StageSlots(*workspace_);
        for (std::size_t i = 0; i < names.size(); ++i)
            stageName_->addItem(QString::fromStdString(names[i]), stageSlots[i]);
        stageName_->setEditText(text);
    };
    connect(stageName_, &QComboBox::activated, this, [this, &ws](int index) {
        const int slot = stageName_->itemData(index).toInt();
        run([&] { SwitchToStage(ws, slot); });
    });
    // Enter on another stage's name switches to it, on a new name renames the current stage;
    // leaving the box without Enter changes nothing.
    connect(stageName_->lineEdit(), &QLineEdit::returnPressed, this, [this, &ws] {
        run([&] { StageNameEntered(ws, *prompt_, stageName_->currentText().toStdString()); });
        const QSignalBlocker block(stageName_);
        stageName_->setEditText(QString::fromStdString(ws.Panel.StageNameText));
    });
    connect(stageName_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QSignalBlocker block(stageName_);
        stageName_->setEditText(QString::fromStdString(workspace_->Panel.StageNameText));
    });
    stageName_->lineEdit()->installEventFilter(this);

    label("Stage Rnds", 2, 418, 70);
    stageRound_ = box("StageRoundEdit", "Stage Round Count", {2, 431, 50, 20}, false);
    connect(stageRound_, &QLineEdit::textEdited, this,
            [this, &ws](const QString& t) { run([&] { StageRoundTextChanged(ws, t.toStdString()); }); });
    connect(stageRound_, &QLineEdit::editingFinished, this,
            [this, &ws] { run([&] { StageRoundEntered(ws, *prompt_); }); });
    stageRoundManual_ = new QCheckBox("Manual/Auto", central);
    stageRoundManual_->setObjectName("StageRoundManual");
    stageRoundManual_->setToolTip("Set this Stage's round count manually");
    stageRoundManual_->setGeometry(60, 431, 96, 20);
    stageRoundManual_->setFocusPolicy(Qt::NoFocus);
    connect(stageRoundManual_, &QCheckBox::clicked, this,
            [this, &ws](bool on) { run([&] { SetRoundManual(ws, on); }); });
    label("Match Rounds", 170, 418, 78);
    matchRound_ = box("MatchRoundEdit", "Match Round Count", {170, 431, 78, 20}, true);

    buildChooser();

    // The keyboard table covers these controls; the chooser's two take no arrows.
    for (QWidget* w : {static_cast<QWidget*>(selected_[0]), static_cast<QWidget*>(selected_[1]),
                       static_cast<QWidget*>(selected_[2]), static_cast<QWidget*>(selected_[3]),
                       static_cast<QWidget*>(parameterEdit_), static_cast<QWidget*>(sliderMinimum_),
                       static_cast<QWidget*>(sliderValue_), static_cast<QWidget*>(sliderMaximum_),
                       static_cast<QWidget*>(stageName_), static_cast<QWidget*>(propCombo_),
                       static_cast<QWidget*>(propView_), static_cast<QWidget*>(slider_)})
        w->installEventFilter(this);
}

void TMervanto::buildChooser() {
    QWidget* central = centralWidget();
    propView_ = new QTreeWidget(central);
    propView_->setObjectName("PropView");
    propView_->setHeaderHidden(true);
    propView_->setFixedSize(kChooserWidth, kChooserHeight);
    // Passing the parent to each new item appends and hands it over, so nothing has to be deleted
    // here. The tree is filled once, from the catalogue as it is when the window is built.
    for (const ChooserCategory& category : ChooserTree(workspace_->Catalogue)) {
        auto* node = new QTreeWidgetItem(propView_, {QString::fromStdString(category.Name)});
        for (const std::string& type : category.Types)
            new QTreeWidgetItem(node, {QString::fromStdString(type)});
    }
    propView_->collapseAll();
    // The chooser starts closed, and openChooser is what enables and shows it together with its
    // close button.
    propView_->setEnabled(false);
    propView_->hide();
    // The signal also comes with a null item when the current one is cleared, which
    // chooserItemChanged lets pass.
    connect(propView_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { chooserItemChanged(item); });

    propExpClose_ = new QToolButton(central);
    propExpClose_->setObjectName("PropExpClose");
    propExpClose_->setText("x");
    propExpClose_->setToolTip("Close");
    propExpClose_->setFixedSize(16, 16);
    propExpClose_->setFocusPolicy(Qt::NoFocus);
    propExpClose_->setEnabled(false);
    propExpClose_->hide();
    connect(propExpClose_, &QToolButton::clicked, this, &TMervanto::closeChooser);
}

void TMervanto::openChooser() {
    propCombo_->hide();
    propCombo_->setEnabled(false);
    propView_->move(propCombo_->pos());
    {
        // The tree opens as it was left, scrolled to the type the chooser shows: picking from one
        // category again and again takes no unfolding each time.
        const QSignalBlocker block(propView_);
        QTreeWidgetItem* shown = nullptr;
        for (QTreeWidgetItem* item :
             propView_->findItems(propCombo_->currentText(), Qt::MatchExactly | Qt::MatchRecursive))
            if (item->childCount() == 0) shown = item;
        // Nothing current, so picking the same type again is a change the tree reports.
        propView_->setCurrentItem(nullptr);
        propView_->clearSelection();
        if (shown) propView_->scrollToItem(shown);
    }
    propView_->setEnabled(true);
    propView_->show();
    propView_->raise();
    propExpClose_->move(propView_->x() + kChooserWidth - 3 - propExpClose_->width(), propView_->y() + 3);
    propExpClose_->setEnabled(true);
    propExpClose_->show();
    propExpClose_->raise();
    propView_->setFocus();
}

void TMervanto::closeChooser() {
    propView_->hide();
    propView_->setEnabled(false);
    propExpClose_->hide();
    propExpClose_->setEnabled(false);
    propCombo_->setEnabled(true);
    propCombo_->show();
}

void TMervanto::chooserItemChanged(QTreeWidgetItem* item) {
    if (!item) return;
    bool closes = false;
    const std::string text = item->text(0).toStdString();
    // Categories have children and prop types have none; the core is told which it was and decides
    // whether the chooser closes.
    const bool hasChildren = item->childCount() > 0;
    run([&] { closes = ChooserPicked(*workspace_, text, hasChildren); });
    // Closes only after the command is over. If it throws, closes is still false and the chooser
    // stays open behind the error box.
    if (closes) closeChooser();
}

void TMervanto::positionEdited(PositionBox box, const QString& text) {
    run([&] { PositionTyped(*workspace_, box, text.toStdString()); });
}

void TMervanto::run(const std::function<void()>& command) {
    const QPointer<QWidget> focused = QApplication::focusWidget();
    try {
        const CommandStep step(*workspace_); // one undo step for whatever the command changes
        command();
    } catch (const std::exception& e) {
        // The standard error box; the model is as the command left it and the program goes on.
        prompt_->Error(e.what());
    }
    // A save (or a close) leaves nothing to recover: the copy goes at once, not at the next tick.
    if (autosave_.Written && !HasUnsavedChanges(*workspace_)) RemoveRecoveryCopy(autosave_);
    // A command that deselects on its way (Add, Paste) disables the box being typed in for a moment,
    // and Qt hands the focus on to the stage box; give it back once the box is enabled again.
    QWidget* now = QApplication::focusWidget();
    if (focused && now && focused != now && focused->window() == this && now->window() == this &&
        focused->isEnabled() && focused->isVisible())
        focused->setFocus();
}

void TMervanto::refreshFromPanel() {
    const Workspace& ws = *workspace_;
    const MainPanel& panel = ws.Panel;
    propCombo_->setItemText(0, QString::fromStdString(panel.PropComboText));
    // A box about to be disabled would hand the focus down the chain to the stage box, text
    // selected, where the next key would replace the stage's name; the panel takes it instead.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == this) {
        const bool positionBox = positionWidgets_.contains(focus) && !panel.PositionEnabled;
        const bool sliderBox = (focus == sliderValue_ || focus == slider_) && !panel.SliderEnabled;
        if (positionBox || sliderBox) leaveBoxes();
    }

    for (QWidget* w : positionWidgets_) w->setEnabled(panel.PositionEnabled);
    SetTextQuietly(selected_[0], panel.XText);
    SetTextQuietly(selected_[1], panel.ZText);
    SetTextQuietly(selected_[2], panel.YText);
    SetTextQuietly(selected_[3], panel.RotText);

    constButton_->setEnabled(panel.ItemButtonsEnabled);
    propButton_->setEnabled(panel.ItemButtonsEnabled);
    (panel.ConstDown ? constButton_ : propButton_)->setChecked(true);

    const bool showCartoon =
        panel.CartoonVisible && panel.CartoonType >= 0 && panel.CartoonType < ws.Catalogue.Count;
    if (showCartoon)
        cartoon_->setPicture(&cartoons_.picture(panel.CartoonType), &ws.Catalogue.Types[panel.CartoonType]);
    else
        cartoon_->setPicture(nullptr, nullptr);
    cartoon_->setVisible(showCartoon);

    for (QWidget* w : parameterLabels_) w->setEnabled(panel.PositionEnabled);
    SetTextQuietly(parameterEdit_, panel.ParameterText);
    SetTextQuietly(sliderMinimum_, panel.MinimumText);
    SetTextQuietly(sliderMaximum_, panel.MaximumText);
    SetTextQuietly(sliderValue_, panel.ValueText);
    for (QWidget* w : {static_cast<QWidget*>(slider_), static_cast<QWidget*>(sliderMinimum_),
                       static_cast<QWidget*>(sliderValue_), static_cast<QWidget*>(sliderMaximum_)})
        w->setEnabled(panel.SliderEnabled);
    {
        const QSignalBlocker block(slider_);
        slider_->setRange(panel.SliderMin, panel.SliderMax);
        slider_->setValue(panel.SliderPosition);
        slider_->setTickInterval(std::max(1, panel.SliderTick));
    }

    // The stage box only follows the core when the core changed it, so typing is left alone.
    if (panel.StageNameText != shownStageName_) {
        shownStageName_ = panel.StageNameText;
        const QSignalBlocker block(stageName_);
        stageName_->setEditText(QString::fromStdString(shownStageName_));
    }
    SetTextQuietly(stageRound_, panel.StageRoundText);
    stageRound_->setEnabled(panel.StageRoundEnabled);
    stageRoundManual_->setChecked(panel.StageRoundManual);
    SetTextQuietly(matchRound_, panel.MatchRoundText);

    const bool stageOpen = StageOpen(ws);
    for (QObject* command : stageCommands_) command->setProperty("enabled", stageOpen);
    for (const auto& [action, when] : menuStates_) action->setEnabled(isEnabled(when));

    const bool detailsOn = ws.Match.InstructionsVisible == 1;
    stageDetailsButton_->setChecked(detailsOn);
    stageDetailsAction_->setChecked(detailsOn);
    status_->setText(QString::fromStdString(panel.StatusText));
    selectionCount_->setText(QString::fromStdString(SelectionCountText(ws)));
    setWindowTitle(QString::fromStdString(MainWindowTitle(ws.Match)));
    if (editMenu_) editMenu_->refresh();
}

void TMervanto::refreshStageDetails() {
    instructions_->refresh();
}

void TMervanto::showStageDetails(bool visible) {
    if (visible) instructions_->refresh();
    instructions_->setVisible(visible);
    if (visible && instructions_->frameGeometry() == instructions_->geometry()) {
        // Not framed yet: keep room for the title bar the window manager is about to add, or the
        // window's bottom ends below a short screen.
        const QRect area = instructions_->screen()->availableGeometry();
        const int titleBar = instructions_->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const int over = instructions_->geometry().bottom() + titleBar - area.bottom();
        if (over > 0)
            instructions_->move(instructions_->x(), std::max(area.top(), instructions_->y() - over));
    }
    stageDetailsButton_->setChecked(visible);
    stageDetailsAction_->setChecked(visible);
}

bool TMervanto::handleKeyPress(QKeyEvent* event, KeyFocus focus) {
    const Key key = ViewKeyOf(event);
    if (key == Key::Other) return false;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    bool consumed = false;
    run([&] { consumed = HandleKey(*workspace_, *prompt_, key, ctrl, focus); });
    return consumed;
}

bool TMervanto::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (watched == slider_) break;
        auto* key = static_cast<QKeyEvent*>(event);
        if (isTextBox(watched)) {
            // The box keeps every key; Esc drops what was typed and leaves the box for the panel,
            // so the next key reaches no other box.
            if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) break;
            run([this] { CancelTyping(*workspace_); });
            stageName_->setEditText(QString::fromStdString(workspace_->Panel.StageNameText));
            leaveBoxes();
            return true;
        }
        const KeyFocus focus =
            watched == propCombo_ || watched == propView_ ? KeyFocus::Chooser : KeyFocus::Main;
        filteredKey_ = {key, key->timestamp(), key->key()};
        if (handleKeyPress(key, focus)) return true;
        break;
    }
    case QEvent::FocusIn:
        if (watched == sliderValue_) run([this] { SliderValueFocused(*workspace_); });
        if (watched == slider_) run([this] { SliderFocused(*workspace_); });
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == stageName_->lineEdit()) {
            run([this] { ChooseRange(*workspace_, *prompt_); });
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMervanto::isTextBox(const QObject* object) const {
    return object == stageName_ || qobject_cast<const QLineEdit*>(object) != nullptr;
}

void TMervanto::leaveBoxes() {
    // The panel takes no focus by a click (its buttons would hand it their clicks' focus), but
    // can be given it: the keys then act on props.
    centralWidget()->setFocus(Qt::OtherFocusReason);
}

void TMervanto::keyPressEvent(QKeyEvent* event) {
    // A key a control left unused comes up here too; the table has seen it already, and a box's
    // key is the box's even when it does nothing with it.
    const bool seen = filteredKey_.event == event && filteredKey_.timestamp == event->timestamp() &&
                      filteredKey_.key == event->key();
    filteredKey_ = {};
    if (!seen && !isTextBox(QApplication::focusWidget()) && handleKeyPress(event, KeyFocus::Main)) return;
    QMainWindow::keyPressEvent(event);
}

bool TMervanto::confirmExit() {
    bool leave = false;
    run([this, &leave] { leave = SaveChangesFirst(*workspace_, *prompt_); });
    return leave;
}

void TMervanto::writeWindowPlaces() {
    WindowPlaces places;
    // Top comes before left and height before width, so y() goes first; Reset reads them back as
    // Left and Top for move(). The sizes are those inside the frame.
    places.Main = {y(), x(), height(), width()};
    places.RealView = {realView_->y(), realView_->x(), realView_->height(), realView_->width()};
    places.PlanView = {planView_->y(), planView_->x(), planView_->height(), planView_->width()};
    places.Instructions = {instructions_->y(), instructions_->x(), instructions_->height(),
                           instructions_->width()};
    WriteWindowPlaces(store_, places);
}

void TMervanto::exitProgram() {
    if (!confirmExit()) return;
    writeWindowPlaces();
    // Tells closeEvent that the question has been asked and the places written. Without it a
    // changed match would bring the same question again from close().
    leaving_ = true;
    close();
}

void TMervanto::closeEvent(QCloseEvent* event) {
    if (!leaving_) {
        // Leaving past the question keeps the stored window places, as the close box always has.
        const bool unsaved = HasUnsavedChanges(*workspace_);
        if (!confirmExit()) {
            event->ignore();
            return;
        }
        if (!unsaved) writeWindowPlaces();
    }
    event->accept();
    // A clean end: whatever was not saved was let go at the question.
    RemoveRecoveryCopy(autosave_);
    // quit() first asks every shown window to close, and the views refuse (they only close with the
    // program), which would leave it running without its main window; so put them away first.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this) w->hide();
    QCoreApplication::quit();
}

} // namespace mervanto
