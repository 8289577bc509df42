// Every edit reaches the stage at once, so the window has no OK or Cancel; painting only reads, so
// showing a stage never changes it.
#include "ui/StageDetailsWindow.h"
#include "model/Limits.h"

#include "app/StageCommands.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace mervanto {

namespace {

// Lists the library's ranges each time it drops down.
class TRangeCombo : public QComboBox {
public:
    // Keeps a reference, so the workspace must outlive the combo. The list stays empty until the
    // first drop-down.
    TRangeCombo(Workspace& ws, QWidget* parent) : QComboBox(parent), ws_(ws) {}
    void showPopup() override {
        // Clearing an editable combo also empties its edit line, so the text is saved here and put
        // back after the refill. A range name that is not in the library survives the drop-down
        // this way.
        const QString text = currentText();
        // Without the block, clear would report an empty text and the window's handler would write
        // that to the stage as its range. The block ends when the function returns, so a choice
        // made in the open list is reported as usual.
        const QSignalBlocker block(this);
        clear();
        for (const std::string& name : RangeNames(ws_.Ranges)) addItem(QString::fromStdString(name));
        setEditText(text);
        QComboBox::showPopup();
    }

private:
    Workspace& ws_;
};

// The tag becomes the button's id in the group. idClicked passes that id on as the course or
// scoring type, and refresh looks buttons up by it, so the tags must stay in step with the stored
// values. The button is returned so that a caller in a narrower box can reduce the width.
QRadioButton* Radio(QWidget* parent, QButtonGroup* group, int tag, const char* name, const char* text,
                    int y) {
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(4, y, 258, 18);
    group->addButton(b, tag);
    return b;
}

QLabel* Label(QWidget* parent, const char* text, int x, int y, int w = 120) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 16);
    return l;
}

} // namespace

TInstructions::TInstructions(Workspace& ws, QWidget* parent)
    : QWidget(parent, Qt::Tool), ws_(ws), course_(new QButtonGroup(this)), scoring_(new QButtonGroup(this)) {
    setObjectName("Instructions");
    setWindowTitle("Stage Details");
    setFixedSize(390, 339);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    auto* courseBox = new QGroupBox(" Course Type ", this);
    courseBox->setObjectName("GroupBox2");
    courseBox->setToolTip("Course type");
    courseBox->setGeometry(4, 2, 266, 112);
    // The captions carry the limits of the Rules tab; Refresh keeps them so.
    Radio(courseBox, course_, 0, "LongCourseButton", "", 16);
    Radio(courseBox, course_, 1, "MediumCourseButton", "", 34);
    Radio(courseBox, course_, 2, "ShortCourseButton", "", 52);
    Radio(courseBox, course_, 3, "StandardButton", "", 70);
    courseNote_ = new QLabel(courseBox);
    courseNote_->setObjectName("CourseNote");
    courseNote_->setGeometry(8, 90, 254, 16);
    // Must come after the four buttons and the note exist, since it writes to them.
    showCourseLimits();

    auto* scoringBox = new QGroupBox(" Scoring ", this);
    scoringBox->setObjectName("GroupBox1");
    scoringBox->setToolTip("Scoring type");
    scoringBox->setGeometry(274, 2, 112, 112);
    Radio(scoringBox, scoring_, 0, "ComstockRadioButton", "Comstock", 16)->setFixedWidth(100);
    Radio(scoringBox, scoring_, 1, "VirginiaRadioButton", "Virginia Count", 34)->setFixedWidth(100);
    Radio(scoringBox, scoring_, 2, "FixedTimeRadioButton", "Fixed Time", 52)->setFixedWidth(100);

    Label(this, "Designers Name", 4, 118);
    designer_ = new QLineEdit(this);
    designer_->setObjectName("DesignersNameEdit");
    // The limit also cuts text set by refresh, but only on screen: the stage keeps its longer text
    // until the user edits the box.
    designer_->setMaxLength(int(kLongLineLength));
    designer_->setToolTip("Stage designers name");
    designer_->setGeometry(4, 134, 150, 22);
    Label(this, "Stage Number", 160, 118, 82);
    number_ = new QLineEdit(this);
    number_->setObjectName("StageNumberEdit");
    number_->setMaxLength(int(kNameLength));
    number_->setToolTip("Number for this stage");
    number_->setGeometry(160, 134, 76, 22);
    Label(this, "Range", 242, 118, 80);
    range_ = new TRangeCombo(ws_, this);
    range_->setEditable(true);
    range_->setObjectName("RangeEditComboBox");
    range_->setToolTip("Range for this stage");
    range_->setGeometry(242, 134, 144, 22);

    Label(this, "Stage Instructions", 4, 160);
    instructions_ = new QPlainTextEdit(this);
    instructions_->setObjectName("InstructionsMemo");
    instructions_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    instructions_->setGeometry(4, 176, 382, 84);
    Label(this, "Start position if not default", 4, 262, 200);
    start_ = new QPlainTextEdit(this);
    start_->setObjectName("StartMemo");
    start_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    start_->setGeometry(4, 278, 382, 57);

    // idClicked comes from clicks and not from setChecked, so refresh can check a button without
    // writing the stage. textEdited below is likewise silent for setText, which is why these four
    // handlers need no refreshing_ test.
    connect(course_, &QButtonGroup::idClicked, this, [this](int tag) { SetCourseType(ws_, tag); });
    connect(scoring_, &QButtonGroup::idClicked, this, [this](int tag) { SetScoringType(ws_, tag); });
    connect(designer_, &QLineEdit::textEdited, this, [this](const QString& t) {
        SetStageDetailText(ws_, StageDetailText::DesignersName, t.toStdString());
    });
    connect(number_, &QLineEdit::textEdited, this, [this](const QString& t) {
        SetStageDetailText(ws_, StageDetailText::StageNumber, t.toStdString());
    });
    // textChanged also fires when refresh sets the text, so this handler has to test refreshing_;
    // otherwise showing a stage would write to it.
    connect(instructions_, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_)
            SetStageDetailText(ws_, StageDetailText::Instructions,
                               instructions_->toPlainText().toStdString());
    });
    connect(start_, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_)
            SetStageDetailText(ws_, StageDetailText::StartPosition, start_->toPlainText().toStdString());
    });
    // Fires both for typing and for picking from the list, so one handler covers the two ways to
    // name a range.
    connect(range_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!refreshing_) SetStageRange(ws_, t.toStdString());
    });
}

// A caption's index is also the id of its button. An index without a button is skipped.
void TInstructions::showCourseLimits() {
    const auto captions = CourseCaptions(ws_.Settings.Rules);
    for (int tag = 0; tag < int(captions.size()); ++tag)
        if (QAbstractButton* b = course_->button(tag))
            b->setText(QString::fromStdString(captions[std::size_t(tag)]));
    courseNote_->setText(QString::fromStdString(CourseNote(ws_.Settings.Rules)));
}

void TInstructions::refresh() {
    // Stays set until the last line, because the memo and range handlers write to the stage
    // whenever it is false. An early return added in between would leave it true, and later edits
    // in those boxes would no longer reach the stage.
    refreshing_ = true;
    showCourseLimits();
    const Stage& st = stage();
    // A free slot has nothing to edit: what would be typed there is lost with the next stage.
    const bool enabled = StageDetailsEnabled(ws_);
    // Direct children are enough: disabling a group box disables the radio buttons inside it.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setEnabled(enabled);
    // A course type without a button leaves the earlier choice checked.
    if (auto* b = course_->button(st.CourseType)) b->setChecked(true);
    // The button is used without a null test, so ShownScoringType has to give one of the ids 0, 1
    // or 2.
    scoring_->button(ShownScoringType(st))->setChecked(true);
    // Text is set only when it differs, because setText moves the cursor to the end. A refresh
    // that follows the user's own typing then leaves the cursor where it was.
    auto setLine = [](QLineEdit* e, const std::string& s) {
        const QString t = QString::fromStdString(s);
        if (e->text() != t) e->setText(t);
    };
    setLine(designer_, st.DesignersName);
    setLine(number_, st.StageNumber);
    // The same test for the memos, where setPlainText would also discard the undo history.
    auto setMemo = [](QPlainTextEdit* e, const std::string& s) {
        const QString t = QString::fromStdString(s);
        if (e->toPlainText() != t) e->setPlainText(t);
    };
    setMemo(instructions_, st.Instructions);
    setMemo(start_, st.StartPosition);
    const QString range = QString::fromStdString(st.RangeName);
    if (range_->currentText() != range) {
        // setEditText emits currentTextChanged; the block keeps that from any listener, beyond
        // what refreshing_ does for the window's own handler.
        const QSignalBlocker block(range_);
        range_->setEditText(range);
    }
    refreshing_ = false;
}

void TInstructions::closeEvent(QCloseEvent* event) {
    event->accept();
    // Qt hides the window only after this handler returns, so a slot connected directly still
    // finds it visible. The signal is also sent when code calls close on a visible window.
    emit closedByUser();
}

void TInstructions::keyPressEvent(QKeyEvent* event) {
    // Only keys pressed while the window itself has the focus; the boxes keep theirs.
    QWidget* focus = focusWidget();
    // A key that a child box ignores travels up to this window. The focus test keeps such a key
    // from running a main window command while the user is typing. With no handler set, or one
    // that returns false, the key gets Qt's default treatment.
    if (keyHandler && (focus == nullptr || focus == this) && keyHandler(event)) return;
    QWidget::keyPressEvent(event);
}

} // namespace mervanto
