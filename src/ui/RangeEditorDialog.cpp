// TRangeEdit: a thin window over the core's range editor. A box or the name is read only when the
// user typed into it and is done with it (Enter, leaving it, a button), so the dialog's own fill
// never renames a range or fails to read back.
#include "ui/RangeEditorDialog.h"

#include "app/Prompter.h"
#include "app/Startup.h"
#include "model/Units.h"
#include "ui/DialogKit.h"
#include "ui/HelpKey.h"
#include "ui/QtPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace mervanto {

namespace {

// The strip holds the name and simple-range controls. The picture sits below it, so the two
// heights make up the dialog's fixed 392 pixels (42 + 350).
constexpr int kStripHeight = 42;
constexpr int kPictureWidth = 500;
constexpr int kPictureHeight = 350;

// Blue marks what is measured, red ties each measurement to its edit box. Floor and walls keep
// apart by fill.
const QColor kArrow(0, 0, 255);
const QColor kLeader(255, 0, 0);
const QColor kFloor(222, 214, 180);
const QColor kWall(190, 190, 205);

// The floor's corners on the picture, front at the bottom, and how far the walls fold out.
const QPointF kFrontLeft(140, 262), kFrontRight(340, 262), kBackRight(318, 150), kBackLeft(196, 150);
// The picture is a fixed diagram, not drawn to the range's scale: each wall folds out by these 72
// pixels whatever height is entered.
constexpr double kFold = 72;

QPointF Mid(QPointF a, QPointF b) {
    return (a + b) / 2;
}

// The wall folded out from edge a-b, to the left of the direction a to b (outwards, walking round
// the floor clockwise on screen).
QPointF Outward(QPointF a, QPointF b) {
    // (dy, -dx) is d turned a quarter turn anticlockwise on screen, where y grows downwards, then
    // scaled to kFold. The back edge gives d = (122, 0), len 122 and so (0, -72), straight up. The
    // two points must differ, as len is the divisor.
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    return QPointF(d.y(), -d.x()) * (kFold / len);
}

// The left edge runs front to back, the back edge left to right, the right edge back to front.
QPointF LeftOut() {
    return Outward(kFrontLeft, kBackLeft);
}
QPointF BackOut() {
    return Outward(kBackLeft, kBackRight);
}
QPointF RightOut() {
    return Outward(kBackRight, kFrontRight);
}

// One edit box on the picture. place and from are in the picture's own pixels; name becomes the
// widget's object name; hint is its tooltip, or null for none.
struct BoxSpot {
    RangeBox box;
    QRect place;
    QPointF from; // on the dimension it gives, where its leader line starts
    const char* name;
    const char* hint;
};

constexpr int kLengthWidth = 56;
constexpr int kAngleWidth = 40;
constexpr int kBoxHeight = 20;

// The table of boxes, built on the first call. Its rows must stand in the order of RangeBox's
// values, because boxPlace and the loops over kRangeBoxes pick a row by number. The from points
// lie on or beside the arrows and arcs that paintEvent draws, so a change of offset there needs
// the same change here: FrontWidth's (240, 278) is the middle of the arrow drawn 16 below the
// front edge.
const BoxSpot* Spots() {
    const QPointF leftMid = Mid(kFrontLeft, kBackLeft), rightMid = Mid(kFrontRight, kBackRight);
    static const BoxSpot spots[kRangeBoxes] = {
        {RangeBox::FrontWidth, {212, 296, kLengthWidth, kBoxHeight}, {240, 278}, "FrontWidthEdit", nullptr},
        {RangeBox::BackLeftX,
         {44, 36, kLengthWidth, kBoxHeight},
         {178, 158},
         "BackLeftXEdit",
         "Offset of back left corner from front left corner"},
        {RangeBox::BackLeftY,
         {60, 296, kLengthWidth, kBoxHeight},
         leftMid + QPointF(14, 0),
         "BackLeftYEdit",
         "Length of left side of range"},
        {RangeBox::BackWidth,
         {229, 164, kLengthWidth, kBoxHeight},
         {257, 158},
         "BackWidthEdit",
         "Width at rear of range"},
        {RangeBox::BackRightY,
         {368, 296, kLengthWidth, kBoxHeight},
         rightMid - QPointF(14, 0),
         "BackRightYEdit",
         "Length of Right side of range"},
        {RangeBox::LeftHeight,
         {8, 128, kLengthWidth, kBoxHeight},
         leftMid + LeftOut() * 0.5,
         "LeftHeightEdit",
         "Height of left wall"},
        {RangeBox::LeftAngle,
         {8, 196, kAngleWidth, kBoxHeight},
         kFrontLeft + LeftOut() * 0.25 + QPointF(8, -14),
         "LeftAngleEdit",
         "Angle of left wall"},
        {RangeBox::BackHeight,
         {330, 36, kLengthWidth, kBoxHeight},
         Mid(kBackLeft, kBackRight) + QPointF(30, -36),
         "BackHeightEdit",
         "Height of back wall"},
        {RangeBox::BackAngle,
         {152, 8, kAngleWidth, kBoxHeight},
         kBackLeft + QPointF(20, -14),
         "BackAngleEdit",
         "Angle of back wall"},
        {RangeBox::RightHeight,
         {436, 128, kLengthWidth, kBoxHeight},
         rightMid + RightOut() * 0.5,
         "RightHeightEdit",
         "Height of right wall"},
        {RangeBox::RightAngle,
         {452, 196, kAngleWidth, kBoxHeight},
         kFrontRight + RightOut() * 0.25 + QPointF(-6, -14),
         "RightAngleEdit",
         "Angle of right wall"},
    };
    return spots;
}

// A filled triangle 7 long and 6 wide at tip, pointing away from from. It takes the painter's
// current brush, so the caller sets that first.
void Arrowhead(QPainter& p, QPointF tip, QPointF from) {
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    // Without a length there is no direction, and the division below would fail.
    if (len == 0) return;
    const QPointF u = d / len, n(-u.y(), u.x());
    p.drawPolygon(QPolygonF{tip, tip - u * 7 + n * 3, tip - u * 7 - n * 3});
}

void DimensionArrow(QPainter& p, QPointF a, QPointF b) {
    p.drawLine(a, b);
    Arrowhead(p, a, b);
    Arrowhead(p, b, a);
}

// The lean of a wall: an arc at its foot from the floor up to the wall.
void AngleArc(QPainter& p, QPointF at, QPointF along, QPointF out) {
    // QPainterPath counts angles anticlockwise with y upwards, while the screen's y grows
    // downwards, hence the negated y. For the back wall, along (122, 0) gives 0 degrees and out
    // (0, -72) gives 90.
    const double a0 = std::atan2(-along.y(), along.x()) * 180 / M_PI;
    const double a1 = std::atan2(-out.y(), out.x()) * 180 / M_PI;
    // atan2 jumps from 180 to -180, so the plain difference can go the long way round: from 170 to
    // -170 it is -340, which the loops bring to 20. The sign is kept as the sweep's direction; the
    // right wall's arc runs from about 101 to 11 degrees, a clockwise -90.
    double span = a1 - a0;
    while (span > 180) span -= 360;
    while (span < -180) span += 360;
    QPainterPath arc;
    // A circle of radius 16 round the foot. The angle boxes' leader lines start about that far
    // from the same centre.
    const QRectF box(at.x() - 16, at.y() - 16, 32, 32);
    arc.arcMoveTo(box, a0);
    arc.arcTo(box, a0, span);
    p.drawPath(arc);
}

// Draws a green plus for add, or a red minus without it: the level stroke is common to both, the
// upright one belongs to the plus.
QIcon ButtonIcon(bool add) {
    QPixmap pixmap(20, 20);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(add ? QColor(0, 140, 0) : QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    if (add) p.drawLine(QPointF(10, 4), QPointF(10, 16));
    p.drawLine(QPointF(4, 10), QPointF(16, 10));
    return QIcon(pixmap);
}

} // namespace

// The size is fixed because the corners, arrows and box places are all absolute pixels; nothing
// here scales.
TRangePicture::TRangePicture(QWidget* parent) : QWidget(parent) {
    setObjectName("RangePicture");
    setFixedSize(kPictureWidth, kPictureHeight);
}

QRect TRangePicture::boxPlace(RangeBox box) {
    return Spots()[static_cast<int>(box)].place;
}

// Paints from back to front: walls, floor, captions, dimensions, then leader lines. The edit boxes
// are child widgets, so they appear on top of all this.
void TRangePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(rect(), Qt::white);

    // These offsets carry an edge's two ends to the wall's far edge, so each wall is a
    // parallelogram on its floor edge. The same offsets give the height arrows and the angle arcs.
    const QPointF lo = LeftOut(), bo = BackOut(), ro = RightOut();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kWall);
    p.drawPolygon(QPolygonF{kFrontLeft, kBackLeft, kBackLeft + lo, kFrontLeft + lo});
    p.drawPolygon(QPolygonF{kBackLeft, kBackRight, kBackRight + bo, kBackLeft + bo});
    p.drawPolygon(QPolygonF{kBackRight, kFrontRight, kFrontRight + ro, kBackRight + ro});
    p.setBrush(kFloor);
    p.drawPolygon(QPolygonF{kFrontLeft, kFrontRight, kBackRight, kBackLeft});
    p.drawText(QPointF(kFrontLeft.x() - 28, kFrontLeft.y() + 14), "0,0");
    QFont small = p.font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    p.setFont(small);
    p.drawText(QRectF(kBackLeft.x(), kBackLeft.y() + bo.y() + 4, kBackRight.x() - kBackLeft.x(), 16),
               Qt::AlignCenter, "Back Wall");
    p.drawText(QPointF(kFrontLeft.x() + lo.x() + 2, kFrontLeft.y() + lo.y() + 16), "Left Wall");
    p.drawText(QPointF(kFrontRight.x() + ro.x() - 56, kFrontRight.y() + ro.y() + 16), "Right Wall");

    // Where a rectangle's back-left corner would be: the offset is measured from it.
    const QPointF zeroLine(kFrontLeft.x() + 28, kBackLeft.y());
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawLine(kFrontLeft, zeroLine);

    // The pen draws the shafts and the brush fills the arrowheads, so both are set to the same
    // blue.
    p.setPen(QPen(kArrow, 1.2));
    p.setBrush(kArrow);
    DimensionArrow(p, kFrontLeft + QPointF(0, 16), kFrontRight + QPointF(0, 16));
    DimensionArrow(p, kBackLeft + QPointF(0, 8), kBackRight + QPointF(0, 8));
    DimensionArrow(p, zeroLine + QPointF(0, 8), kBackLeft + QPointF(0, 8));
    DimensionArrow(p, kFrontLeft + QPointF(14, 0), kBackLeft + QPointF(14, 0));
    DimensionArrow(p, kFrontRight - QPointF(14, 0), kBackRight - QPointF(14, 0));
    const QPointF leftMid = Mid(kFrontLeft, kBackLeft), rightMid = Mid(kFrontRight, kBackRight);
    DimensionArrow(p, leftMid, leftMid + lo);
    DimensionArrow(p, rightMid, rightMid + ro);
    const QPointF backFoot = Mid(kBackLeft, kBackRight) + QPointF(30, 0);
    DimensionArrow(p, backFoot, backFoot + bo);
    // drawPath fills as well as strokes; with the brush left on, the angle arcs would come out as
    // solid blue segments.
    p.setBrush(Qt::NoBrush);
    AngleArc(p, kFrontLeft + lo * 0.25, kBackLeft - kFrontLeft, lo);
    AngleArc(p, kBackLeft + QPointF(20, 0), kBackRight - kBackLeft, bo);
    AngleArc(p, kFrontRight + ro * 0.25, kBackRight - kFrontRight, ro);

    p.setPen(QPen(kLeader, 1));
    for (int b = 0; b < kRangeBoxes; ++b) {
        const BoxSpot& spot = Spots()[b];
        // Clamping each coordinate to the box gives its nearest point. FrontWidth starts at (240,
        // 278) and its box spans x 212 to 268 and y 296 to 316, so the line drops straight to
        // (240, 296).
        const QRectF place(spot.place);
        // To the nearest point of the box's edge.
        const QPointF to(std::clamp(spot.from.x(), place.left(), place.right()),
                         std::clamp(spot.from.y(), place.top(), place.bottom()));
        p.drawLine(spot.from, to);
    }
}

TRangeEdit::TRangeEdit(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // The window flags above leave a title bar without a close button, so the user finishes with
    // Save or with Cancel.
    setObjectName("RangeEdit");
    setWindowTitle("Range Editor");
    setFixedSize(585, 392);

    rangeNameCombo = new QComboBox(this);
    rangeNameCombo->setObjectName("RangeNameCombo");
    rangeNameCombo->setEditable(true);
    // Enter in an editable combo would otherwise add the typed text to the list. The list comes
    // from RangeEditorNames alone, refilled by showRange.
    rangeNameCombo->setInsertPolicy(QComboBox::NoInsert);
    rangeNameCombo->setGeometry(6, 8, 190, 24);
    auto toolButton = [this](const char* name, const char* hint, bool add, int x) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setIcon(ButtonIcon(add));
        b->setAutoRaise(true);
        // The name being typed stays in its box: it is what the button acts on.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(x, 7, 26, 26);
        return b;
    };
    deleteRangeButton =
        toolButton("DeleteRangeButton", "Delete this range, not final until Saved", false, 200);
    addRangeButton = toolButton("AddRangeButton", "Add this range, not final until saved", true, 228);
    // The two simple sizes are not among boxes_: they are read when Make Simple is pressed, and
    // showRange leaves them as typed.
    simpleWidth = new QLineEdit(this);
    simpleWidth->setObjectName("SimpleWidth");
    simpleWidth->setToolTip("Width of a simple range");
    simpleWidth->setGeometry(270, 8, 56, 22);
    auto* x = new QLabel("X", this);
    x->setGeometry(330, 8, 12, 22);
    simpleLength = new QLineEdit(this);
    simpleLength->setObjectName("SimpleLength");
    simpleLength->setToolTip("Length of a simple range");
    simpleLength->setGeometry(344, 8, 56, 22);
    auto* wide = new QLabel("Wide", this);
    wide->setGeometry(270, 29, 56, 13);
    auto* longLabel = new QLabel("Long", this);
    longLabel->setGeometry(344, 29, 56, 13);
    for (QLabel* l : {wide, longLabel}) {
        QFont f = l->font();
        f.setPixelSize(10);
        l->setFont(f);
    }
    makeSimpleButton = new QPushButton("Make Simple", this);
    makeSimpleButton->setObjectName("MakeSimple");
    makeSimpleButton->setToolTip("Make a simple Range this size");
    makeSimpleButton->setGeometry(406, 7, 94, 26);

    picture = new TRangePicture(this);
    picture->move(0, kStripHeight);
    for (int b = 0; b < kRangeBoxes; ++b) {
        const BoxSpot& spot = Spots()[b];
        // The picture is the parent because the places in Spots are measured from its corner, not
        // the dialog's.
        auto* e = new QLineEdit(picture);
        e->setObjectName(spot.name);
        if (spot.hint) e->setToolTip(spot.hint);
        e->setGeometry(spot.place);
        e->setAlignment(Qt::AlignRight);
        boxes_[b] = e;
        // editingFinished can come twice for one entry, on Enter and again when the focus leaves.
        // boxDone tells them apart by the modified flag.
        connect(e, &QLineEdit::editingFinished, this, [this, b] { boxDone(b); });
    }
    auto check = [this](QWidget* parent, const char* name, const char* caption, const char* hint, QRect at,
                        RangeFlag flag) {
        auto* c = new QCheckBox(caption, parent);
        c->setObjectName(name);
        c->setToolTip(hint);
        c->setGeometry(at);
        // clicked, unlike toggled, is not sent by setChecked, so showRange can fill the checks
        // without writing them back. A click goes straight into data_ and needs no later reading.
        connect(c, &QCheckBox::clicked, this, [this, flag](bool on) { SetRangeFlag(data_, flag, on); });
        return c;
    };
    leftDelicateCheck = check(picture, "LeftDelicateCheck", "Delicate", "Left wall is delicate",
                              {8, 162, 76, 20}, RangeFlag::LeftDelicate);
    backDelicateCheck = check(picture, "BackDelicateCheck", "Delicate", "Back wall is delicate",
                              {396, 36, 76, 20}, RangeFlag::BackDelicate);
    rightDelicateCheck = check(picture, "RightDelicateCheck", "Delicate", "Right wall is delicate",
                               {424, 162, 74, 20}, RangeFlag::RightDelicate);
    showWallsCheck = check(picture, "ShowWallsCheck", "Show Walls", "Show walls when drawing this range",
                           {408, 6, 90, 20}, RangeFlag::ShowWalls);
    hasRoofCheck = new QCheckBox("Has Roof", this);
    hasRoofCheck->setObjectName("HasRoofCheck");
    hasRoofCheck->setToolTip("Range has a roof");
    hasRoofCheck->setGeometry(502, 52, 83, 20);
    hasRoofCheck->setEnabled(false);
    hasRoofCheck->hide();

    saveButton = new QPushButton("Save", this);
    saveButton->setObjectName("RangeSaveButton");
    saveButton->setToolTip("Save Changes");
    saveButton->setGeometry(506, 324, 74, 26);
    cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("RangeCancelButton");
    cancelButton->setToolTip("Discard changes");
    cancelButton->setGeometry(506, 356, 74, 26);
    // Enter finishes the box being typed in; it must not save or cancel as well.
    for (QPushButton* b : {makeSimpleButton, saveButton, cancelButton}) b->setAutoDefault(false);

    // activated comes from the user's choice, not from showRange refilling the list, so the refill
    // cannot pick a range by itself.
    connect(rangeNameCombo, &QComboBox::activated, this, [this](int index) {
        PickRange(data_, rangeNameCombo->itemText(index).toStdString());
        showRange();
    });
    connect(rangeNameCombo->lineEdit(), &QLineEdit::editingFinished, this, [this] { nameDone(); });
    connect(addRangeButton, &QToolButton::clicked, this, &TRangeEdit::addRange);
    connect(deleteRangeButton, &QToolButton::clicked, this, &TRangeEdit::deleteRange);
    connect(makeSimpleButton, &QPushButton::clicked, this, &TRangeEdit::makeSimple);
    connect(saveButton, &QPushButton::clicked, this, &TRangeEdit::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(rangeNameCombo, simpleWidth);
    setTabOrder(simpleWidth, simpleLength);
    setTabOrder(simpleLength, makeSimpleButton);
    QWidget* previous = makeSimpleButton;
    // Tab goes through the boxes in RangeBox order, then to the checks and the two closing
    // buttons. The add and delete buttons take no focus and are left out.
    for (QLineEdit* e : boxes_) {
        setTabOrder(previous, e);
        previous = e;
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{leftDelicateCheck, backDelicateCheck, rightDelicateCheck,
                                         showWallsCheck, saveButton, cancelButton}) {
        setTabOrder(previous, w);
        previous = w;
    }
}

// Uses the prompter supplied with the data if there is one, which the dialog does not own.
// Otherwise it makes its own on first need, with this dialog as parent, and keeps it for later
// messages.
Prompter& TRangeEdit::messages() {
    if (data_.Messages) return *data_.Messages;
    if (!ownMessages_) ownMessages_ = std::make_unique<QtPrompter>(this);
    return *ownMessages_;
}

// The dialog works on its own copy, data_, and the caller's data stays as it was until store.
// data_ must be set before showRange, which fills the window from it.
void TRangeEdit::load(const RangeEditorData& data) {
    data_ = data;
    AddHelpKey(*this, kHelpRangeEditor);
    showRange();
    rangeNameCombo->setFocus();
}

void TRangeEdit::store(RangeEditorData& data) const {
    data = data_;
}

// Refills the whole window from data_, apart from the simple sizes. Text still being typed is
// overwritten, so callers read the boxes first.
void TRangeEdit::showRange() {
    const Range& r = data_.CurrentRange();
    {
        const QSignalBlocker block(rangeNameCombo);
        rangeNameCombo->clear();
        for (const std::string& name : RangeEditorNames(data_))
            rangeNameCombo->addItem(QString::fromStdString(name));
        // The first name added to an empty combo becomes its current text, so the right one is set
        // after the loop. A range not in use shows a blank name.
        rangeNameCombo->setEditText(r.InUse ? QString::fromStdString(r.Name) : QString());
        // A cleared flag marks the text as the dialog's own; nameDone then leaves it alone.
        rangeNameCombo->lineEdit()->setModified(false);
    }
    for (int b = 0; b < kRangeBoxes; ++b) {
        const QSignalBlocker block(boxes_[b]);
        boxes_[b]->setText(QString::fromStdString(RangeBoxText(data_, static_cast<RangeBox>(b))));
        boxes_[b]->setModified(false);
    }
    leftDelicateCheck->setChecked(r.LeftDelicate);
    backDelicateCheck->setChecked(r.BackDelicate);
    rightDelicateCheck->setChecked(r.RightDelicate);
    showWallsCheck->setChecked(r.ShowWalls);
    hasRoofCheck->setChecked(false);
}

// Commits a typed name and returns false only if it was refused. An untouched name counts as done,
// and so does a call arriving while a message is up.
bool TRangeEdit::nameDone() {
    QLineEdit* edit = rangeNameCombo->lineEdit();
    if (!edit->isModified() || complaining_) return true;
    edit->setModified(false);
    // A message box takes the focus, which can send editingFinished again, from here or from a
    // number box. The flag, shared with boxDone, stops a second message on top of the first.
    complaining_ = true;
    const bool ok = CommitRangeName(data_, messages(), edit->text().toStdString());
    complaining_ = false;
    showRange();
    if (!ok) rangeNameCombo->setFocus();
    return ok;
}

// Reads one box into data_. Returns false if its text does not convert, after telling the user,
// putting the stored value back and selecting it for retyping.
bool TRangeEdit::boxDone(int which) {
    QLineEdit* edit = boxes_[which];
    if (!edit->isModified() || complaining_) return true;
    edit->setModified(false);
    const auto box = static_cast<RangeBox>(which);
    try {
        EnterRangeBox(data_, box, edit->text().toStdString());
    } catch (const ConversionError& e) {
        complaining_ = true;
        messages().Error(e.what());
        complaining_ = false;
        edit->setText(QString::fromStdString(RangeBoxText(data_, box)));
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    // What was stored, in the user's units.
    edit->setText(QString::fromStdString(RangeBoxText(data_, box)));
    return true;
}

// Stops at the first bad box, so the user gets one message and the focus stays where the mistake
// is. Boxes after it keep their text and modified flag for the next try.
bool TRangeEdit::boxesDone() {
    for (int b = 0; b < kRangeBoxes; ++b)
        if (!boxDone(b)) return false;
    return true;
}

void TRangeEdit::addRange() {
    // The buttons take no focus, so a box being typed in has not been read yet.
    if (!boxesDone()) return;
    // The typed name goes to AddRange as it stands. nameDone is not called first, since that would
    // commit the name to the current range; the showRange below clears the modified flag, so it is
    // not committed later either.
    AddRange(data_, messages(), rangeNameCombo->currentText().toStdString());
    showRange();
}

void TRangeEdit::deleteRange() {
    // The refill at the end would discard a number still being typed, so it is read first, and a
    // bad one stops the deletion.
    if (!boxesDone()) return;
    DeleteRange(data_, rangeNameCombo->currentText().toStdString());
    showRange();
}

void TRangeEdit::makeSimple() {
    if (!boxesDone()) return;
    // Both sizes go over as text along with the prompter, and the window is refilled whatever the
    // outcome.
    MakeSimpleRange(data_, messages(), simpleWidth->text().toStdString(), simpleLength->text().toStdString());
    showRange();
}

void TRangeEdit::save() {
    // The boxes come before the name because nameDone ends in showRange, which would overwrite a
    // number not yet read.
    if (!boxesDone() || !nameDone()) return;
    // The dialog closes only when the Save callback is set and returns true. Otherwise it stays
    // open, refilled from data_, which the callback is handed and may have changed.
    if (data_.Save && data_.Save(data_)) {
        accept();
        return;
    }
    showRange();
    if (data_.Focus == kRangeNameBox) rangeNameCombo->setFocus();
    // Focus names the box to correct by its RangeBox number. The range check keeps other values,
    // such as the name's own, from indexing boxes_.
    if (data_.Focus >= 0 && data_.Focus < kRangeBoxes) {
        boxes_[data_.Focus]->setFocus();
        boxes_[data_.Focus]->selectAll();
    }
}

// Runs the editor modally. The edited data is copied back after Cancel too, so the caller must go
// by the result to know whether it was saved.
bool RunRangeEditor(QWidget* parent, RangeEditorData& data) {
    TRangeEdit dialog(parent);
    dialog.load(data);
    CentreOnDesktop(dialog);
    const bool saved = dialog.exec() == QDialog::Accepted;
    dialog.store(data);
    return saved;
}

} // namespace mervanto
