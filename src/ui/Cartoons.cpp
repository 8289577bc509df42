// Draws the cartoons with QPainter: one outline routine per family of props, picked by the picture
// name, then the markers on top so that nothing covers a hot spot.
#include "ui/Cartoons.h"

#include "app/ParameterPanel.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace mervanto {

namespace {

using Outline = std::function<void(QPainter&)>;

// Turns a prop type into a labelled picture in fixed logical coordinates. CartoonStore draws on
// demand and keeps the result; DrawCartoon looks the picture name up in a table of outline
// routines, then adds the title, the labels and the markers. The outlines rely on the pen and
// empty brush that DrawCartoon sets, so a routine that changes either must restore it.
// CartoonMarkerAt answers the reverse question, from a point back to a marker's name, using the
// same hot spot coordinates.
void Box3D(QPainter& p, QRectF front, QPointF depth) {
    const QPointF tl = front.topLeft(), tr = front.topRight(), br = front.bottomRight();
    p.drawRect(front);
    p.drawPolygon(QPolygonF{tl, tl + depth, tr + depth, tr});
    p.drawPolygon(QPolygonF{tr, tr + depth, br + depth, br});
}

// Two legs 12 apart centred on x, standing on a foot 60 wide at the bottom.
void Stand(QPainter& p, double x, double top, double bottom) {
    p.drawLine(QPointF(x - 6, top), QPointF(x - 6, bottom));
    p.drawLine(QPointF(x + 6, top), QPointF(x + 6, bottom));
    p.drawLine(QPointF(x - 30, bottom), QPointF(x + 30, bottom));
}

void ClassicShape(QPainter& p, QPointF c, double s) {
    // The octagonal body with its head, as the paper target is cut.
    QPolygonF body;
    // Half width, half height and corner cut. At scale 1 around (110, 90) the body spans x 80 to
    // 140 and y 48 to 132, and the head sits on it from y 30 to 48.
    const double w = 30 * s, h = 42 * s, cut = 10 * s;
    body << QPointF(c.x() - w + cut, c.y() - h) << QPointF(c.x() + w - cut, c.y() - h)
         << QPointF(c.x() + w, c.y() - h + cut) << QPointF(c.x() + w, c.y() + h - cut)
         << QPointF(c.x() + w - cut, c.y() + h) << QPointF(c.x() - w + cut, c.y() + h)
         << QPointF(c.x() - w, c.y() + h - cut) << QPointF(c.x() - w, c.y() - h + cut);
    p.drawPolygon(body);
    p.drawRect(QRectF(c.x() - 11 * s, c.y() - h - 18 * s, 22 * s, 18 * s));
    p.drawEllipse(c + QPointF(0, -10 * s), 12 * s, 16 * s);
}

// At scale 1 around (110, 90) the body spans y 50 to 134, with the head on top from y 32 to 50 and
// the inner zone from y 70 to 100.
void MetricShape(QPainter& p, QPointF c, double s) {
    p.drawRect(QRectF(c.x() - 28 * s, c.y() - 40 * s, 56 * s, 84 * s));
    p.drawRect(QRectF(c.x() - 12 * s, c.y() - 58 * s, 24 * s, 18 * s));
    p.drawRect(QRectF(c.x() - 10 * s, c.y() - 20 * s, 20 * s, 30 * s));
}

void NoShootCross(QPainter& p, QPointF c) {
    p.drawLine(c + QPointF(-20, -30), c + QPointF(20, 30));
    p.drawLine(c + QPointF(20, -30), c + QPointF(-20, 30));
}

// Returns a closure instead of drawing, so that one routine serves several table entries. It
// captures by value because it is stored in the table and runs long after the arguments are gone.
Outline PaperTarget(bool metric, bool noShoot, int hardcovers) {
    return [=](QPainter& p) {
        const QPointF c(110, 90);
        if (metric)
            MetricShape(p, c, 1.0);
        else
            ClassicShape(p, c, 1.0);
        if (noShoot) NoShootCross(p, c);
        // The legs start at y 134, at the lower edge of the metric body and just under the classic
        // one, which ends at 132.
        Stand(p, c.x(), c.y() + 44, 185);
        // The hatched brush belongs to the hardcovers alone; without save and restore it would
        // also fill whatever the painter draws next.
        p.save();
        p.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
        // The bands add up: 1 hatches the lower one, y 100 to 134, and 2 also hatches the upper
        // one, y 48 to 74.
        if (hardcovers >= 1) p.drawRect(QRectF(c.x() - 30, c.y() + 10, 60, 34));
        if (hardcovers >= 2) p.drawRect(QRectF(c.x() - 30, c.y() - 42, 60, 26));
        p.restore();
        // Pitch and roll: arcs round the target.
        p.drawArc(QRectF(c.x() - 55, c.y() - 70, 110, 40), 30 * 16, 120 * 16);
        // QPainter takes angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This arc runs from -60 to +60 degrees and so bulges to the right; the one above runs
        // from 30 to 150 and bulges upwards.
        p.drawArc(QRectF(c.x() + 25, c.y() - 20, 40, 80), -60 * 16, 120 * 16);
    };
}

// Both kinds hang the same target, at 0.8 scale, from an arm on a post. They differ in the motion
// mark: a flat ellipse round the body for the twister, an arc from 200 to 340 degrees, open at the
// top, for the swinger.
Outline Swinger(bool twister) {
    return [=](QPainter& p) {
        p.drawLine(QPointF(40, 185), QPointF(40, 30));
        p.drawLine(QPointF(40, 30), QPointF(150, 30));
        p.drawLine(QPointF(110, 30), QPointF(110, 60));
        ClassicShape(p, QPointF(110, 115), 0.8);
        if (twister)
            p.drawEllipse(QPointF(110, 115), 45, 10);
        else
            p.drawArc(QRectF(50, 20, 120, 80), 200 * 16, 140 * 16);
    };
}

Outline Popper(double scale, bool classic) {
    return [=](QPainter& p) {
        const double s = scale;
        // The foot of the body stays at y 170 at every scale and only the head moves. Scale 1 puts
        // the head's centre at y 40, and 0.67 puts it at about y 86, so small and full poppers
        // stand on the same base.
        const QPointF head(110, 180 - 140 * s);
        p.drawEllipse(head, 20 * s, 20 * s);
        QPolygonF body;
        const double neck = classic ? 8 : 6;
        body << QPointF(110 - neck * s, head.y() + 18 * s) << QPointF(110 + neck * s, head.y() + 18 * s)
             << QPointF(110 + 28 * s, 170) << QPointF(110 - 28 * s, 170);
        p.drawPolygon(body);
        p.drawRect(QRectF(70, 170, 80, 12));
    };
}

// The plate is 60 across, from x 24 to 84, and the horizontal line at y 138 repeats exactly that
// width. Keep the two in step if the plate is resized.
void RoundPlate(QPainter& p) {
    p.drawEllipse(QPointF(54, 100), 30, 30);
    p.drawLine(QPointF(54, 130), QPointF(54, 185));
    p.drawLine(QPointF(24, 138), QPointF(84, 138));
    p.drawLine(QPointF(30, 185), QPointF(78, 185));
}

// The loose lines repeat the plate's size: y 153 runs over its width, x 40 to 100, and x 107 over
// its height, y 40 to 130.
void SquarePlate(QPainter& p) {
    p.drawRect(QRectF(40, 40, 60, 90));
    p.drawLine(QPointF(70, 130), QPointF(70, 185));
    p.drawLine(QPointF(40, 153), QPointF(100, 153));
    p.drawLine(QPointF(107, 40), QPointF(107, 130));
}

// The thick pen is for the main stroke only. restore brings the thin pen back before the two finer
// lines below it are drawn.
void Line(QPainter& p) {
    p.save();
    QPen pen = p.pen();
    pen.setWidth(4);
    p.setPen(pen);
    p.drawLine(QPointF(20, 90), QPointF(200, 90));
    p.restore();
    p.drawLine(QPointF(20, 99), QPointF(140, 99));
    p.drawLine(QPointF(20, 95), QPointF(20, 103));
}

void ShootingBox(QPainter& p) {
    p.drawPolygon(QPolygonF{QPointF(40, 120), QPointF(90, 60), QPointF(200, 60), QPointF(150, 120)});
    p.drawLine(QPointF(40, 126), QPointF(150, 126));
}

// The lid is a whole ellipse, while the two lower rings are arcs from 180 degrees through another
// 180. That is the lower half, the part seen from the front. The sides end at y 150, the centre
// height of the bottom ring, so they meet its ends.
void Drum(QPainter& p) {
    p.drawEllipse(QRectF(45, 40, 70, 20));
    p.drawLine(QPointF(45, 50), QPointF(45, 150));
    p.drawLine(QPointF(115, 50), QPointF(115, 150));
    p.drawArc(QRectF(45, 140, 70, 20), 180 * 16, 180 * 16);
    p.drawArc(QRectF(45, 85, 70, 20), 180 * 16, 180 * 16);
    p.drawLine(QPointF(125, 50), QPointF(125, 150));
}

void SimpleWall(QPainter& p) {
    Box3D(p, QRectF(30, 60, 80, 90), QPointF(12, -12));
}

void DoorWall(QPainter& p) {
    Box3D(p, QRectF(30, 60, 120, 120), QPointF(12, -12));
    p.drawRect(QRectF(60, 110, 40, 70));
}

// ports must be from 0 to 4, as portAt holds four places; the table uses 1 to 4. The first places
// are taken in order, so each wall shows the openings of the smaller one plus one more.
Outline PortWall(int ports) {
    return [=](QPainter& p) {
        // A wall seen at an angle: the front face leans away to the right.
        QPolygonF face{QPointF(40, 60), QPointF(180, 30), QPointF(180, 120), QPointF(40, 180)};
        p.drawPolygon(face);
        p.drawLine(QPointF(180, 30), QPointF(192, 36));
        p.drawLine(QPointF(192, 36), QPointF(192, 124));
        p.drawLine(QPointF(192, 124), QPointF(180, 120));
        const QPointF portAt[] = {{62, 140}, {82, 86}, {122, 122}, {148, 68}};
        for (int i = 0; i < ports; ++i) p.drawRect(QRectF(portAt[i] + QPointF(0, -4), QSizeF(18, 12)));
    };
}

// The line at x 21 stands clear of the table and runs from y 100 to 170, the same height as the
// front legs.
void Table(QPainter& p) {
    p.drawPolygon(QPolygonF{QPointF(30, 100), QPointF(70, 80), QPointF(190, 80), QPointF(150, 100)});
    p.drawLine(QPointF(32, 100), QPointF(32, 170));
    p.drawLine(QPointF(148, 100), QPointF(148, 170));
    p.drawLine(QPointF(188, 80), QPointF(188, 150));
    p.drawLine(QPointF(21, 100), QPointF(21, 170));
}

void Chair(QPainter& p) {
    p.drawPolygon(QPolygonF{QPointF(50, 120), QPointF(70, 105), QPointF(120, 105), QPointF(100, 120)});
    p.drawLine(QPointF(70, 105), QPointF(70, 40));
    p.drawLine(QPointF(120, 105), QPointF(120, 40));
    p.drawLine(QPointF(70, 45), QPointF(120, 45));
    p.drawLine(QPointF(52, 120), QPointF(52, 175));
    p.drawLine(QPointF(98, 120), QPointF(98, 175));
    p.drawLine(QPointF(34, 40), QPointF(34, 175));
}

void Chain(QPainter& p) {
    p.drawLine(QPointF(30, 60), QPointF(30, 185));
    p.drawLine(QPointF(170, 60), QPointF(170, 185));
    QPainterPath sag(QPointF(30, 70));
    // The control point of a quadratic curve is not on the curve. With ends at y 70 and control at
    // y 140, the lowest point comes out halfway, at y 105.
    sag.quadTo(QPointF(100, 140), QPointF(170, 70));
    p.drawPath(sag);
    p.drawLine(QPointF(30, 170), QPointF(170, 170));
}

Outline Barricade(bool port) {
    return [=](QPainter& p) {
        Box3D(p, QRectF(70, 20, 70, 165), QPointF(15, -10));
        // The openings start at y 40, 85 and 130 and are 25 high, so the last ends at y 155 and
        // leaves room for the extra port at y 160.
        for (int i = 0; i < 3; ++i) p.drawRect(QRectF(85, 40 + i * 45, 40, 25));
        if (port) p.drawRect(QRectF(95, 160, 20, 14));
    };
}

void Tunnel(QPainter& p) {
    QPainterPath arch(QPointF(40, 170));
    // Each path starts exactly where its arc begins, at 180 degrees, or arcTo would add a joining
    // line. The negative sweep goes over the top: from (40, 170) up to y 90 and down to (160,
    // 170).
    arch.arcTo(QRectF(40, 90, 120, 160), 180, -180);
    p.drawPath(arch);
    QPainterPath back(QPointF(70, 140));
    back.arcTo(QRectF(70, 60, 120, 160), 180, -180);
    p.drawPath(back);
    p.drawLine(QPointF(40, 170), QPointF(70, 140));
    p.drawLine(QPointF(160, 170), QPointF(190, 140));
    p.drawLine(QPointF(27, 90), QPointF(27, 170));
}

void Bale(QPainter& p) {
    Box3D(p, QRectF(40, 120, 100, 45), QPointF(40, -40));
    // Runs from the front edge to the back edge of the top face, so its shift must equal the depth
    // given to Box3D, here (40, -40).
    p.drawLine(QPointF(80, 120), QPointF(120, 80));
}

void Gun(QPainter& p) {
    p.drawEllipse(QPointF(70, 150), 25, 25);
    p.drawEllipse(QPointF(150, 150), 25, 25);
    p.drawRect(QRectF(60, 110, 100, 20));
    p.drawLine(QPointF(150, 112), QPointF(215, 70));
    p.drawLine(QPointF(155, 122), QPointF(220, 80));
}

void Tyres(QPainter& p) {
    // The tyres are 30 high but placed 28 apart, from y 150 up to y 66, so neighbours overlap
    // slightly and read as one stack.
    for (int i = 0; i < 4; ++i) p.drawEllipse(QRectF(80, 150 - i * 28, 100, 30));
    p.drawLine(QPointF(131, 60), QPointF(131, 180));
}

void TyresSide(QPainter& p) {
    for (int i = 0; i < 4; ++i) p.drawEllipse(QRectF(40 + i * 30, 80, 40, 90));
    p.drawLine(QPointF(40, 68), QPointF(190, 68));
}

// Both shapes lean the same way between y 160 and y 40. The sheet is 110 wide and the stick 20,
// and each has its own reference line and quarter arc.
Outline Timber(bool sheet) {
    return [=](QPainter& p) {
        if (sheet) {
            p.drawPolygon(QPolygonF{QPointF(20, 160), QPointF(130, 160), QPointF(190, 40), QPointF(80, 40)});
            p.drawLine(QPointF(14, 145), QPointF(14, 160));
            p.drawArc(QRectF(160, 100, 60, 60), 0, 90 * 16);
        } else {
            p.drawPolygon(QPolygonF{QPointF(20, 160), QPointF(40, 160), QPointF(190, 40), QPointF(170, 40)});
            p.drawLine(QPointF(13, 145), QPointF(13, 160));
            p.drawArc(QRectF(100, 100, 50, 50), 0, 90 * 16);
        }
    };
}

// The right side mirrors the left about x 110, for example 95 against 125 at y 100. Change control
// points in pairs to keep the pin even. The last curve ends at the starting point and closes the
// outline.
void BowlingPin(QPainter& p) {
    QPainterPath pin(QPointF(110, 40));
    pin.cubicTo(QPointF(90, 40), QPointF(100, 80), QPointF(95, 100));
    pin.cubicTo(QPointF(80, 140), QPointF(90, 170), QPointF(100, 180));
    pin.lineTo(QPointF(120, 180));
    pin.cubicTo(QPointF(130, 170), QPointF(140, 140), QPointF(125, 100));
    pin.cubicTo(QPointF(120, 80), QPointF(130, 40), QPointF(110, 40));
    p.drawPath(pin);
}

Outline Car(int kind) {
    return [=](QPainter& p) {
        // Kind 1 carries the roof on to x 190, where kind 0 ends it at 160. Kind 2 replaces the
        // whole polygon below with a cab up to x 110 and a flat bed behind it.
        const double roofEnd = kind == 1 ? 190 : 160;
        QPolygonF body{QPointF(20, 150),  QPointF(20, 120),     QPointF(60, 110),
                       QPointF(85, 80),   QPointF(roofEnd, 80), QPointF(kind == 2 ? 150 : roofEnd + 20, 110),
                       QPointF(220, 115), QPointF(220, 150)};
        if (kind == 2) {
            body = QPolygonF{QPointF(20, 150), QPointF(20, 110),  QPointF(50, 100),  QPointF(70, 70),
                             QPointF(110, 70), QPointF(110, 110), QPointF(220, 110), QPointF(220, 150)};
        }
        p.drawPolygon(body);
        p.drawEllipse(QPointF(60, 150), 18, 18);
        p.drawEllipse(QPointF(180, 150), 18, 18);
    };
}

void PortableWall(QPainter& p) {
    p.drawRect(QRectF(40, 50, 110, 70));
    p.drawLine(QPointF(50, 120), QPointF(50, 185));
    p.drawLine(QPointF(140, 120), QPointF(140, 185));
    p.drawLine(QPointF(142, 120), QPointF(142, 185));
    p.drawLine(QPointF(156, 50), QPointF(156, 185));
}

void Tent(QPainter& p) {
    // The front triangle has its top at (100, 100). The lines after it run back from the top and
    // from the right foot and are joined at the far end.
    p.drawPolygon(QPolygonF{QPointF(40, 180), QPointF(100, 100), QPointF(160, 180)});
    p.drawLine(QPointF(100, 100), QPointF(210, 60));
    p.drawLine(QPointF(160, 180), QPointF(215, 130));
    p.drawLine(QPointF(215, 130), QPointF(210, 60));
    p.drawRect(QRectF(80, 150, 35, 30));
    p.drawLine(QPointF(33, 100), QPointF(33, 180));
    p.drawLine(QPointF(193, 90), QPointF(193, 140));
}

void Barrel(QPainter& p) {
    p.drawEllipse(QRectF(70, 40, 80, 24));
    p.drawLine(QPointF(70, 52), QPointF(70, 170));
    p.drawLine(QPointF(150, 52), QPointF(150, 170));
    p.drawArc(QRectF(70, 158, 80, 24), 180 * 16, 180 * 16);
}

void Soil(QPainter& p) {
    // The curve forms the top of the mound, and the two lines lead back from its ends to a front
    // corner at (140, 170).
    QPainterPath mound(QPointF(20, 160));
    mound.cubicTo(QPointF(70, 60), QPointF(150, 50), QPointF(220, 150));
    p.drawPath(mound);
    p.drawLine(QPointF(20, 160), QPointF(140, 170));
    p.drawLine(QPointF(140, 170), QPointF(220, 150));
    p.drawLine(QPointF(195, 50), QPointF(195, 150));
}

void Pipe(QPainter& p) {
    p.drawEllipse(QRectF(20, 110, 20, 56));
    p.drawLine(QPointF(30, 110), QPointF(200, 110));
    p.drawLine(QPointF(30, 166), QPointF(200, 166));
    // Only the right half of the far end is drawn, from -90 to +90 degrees, as the pipe hides the
    // rest. The rectangle is centred on x 200, where the two side lines stop.
    p.drawArc(QRectF(190, 110, 20, 56), -90 * 16, 180 * 16);
}

// Built on the first call and then shared, so the closures are made once. The keys must match
// PropType::Picture letter for letter. Several names may share a routine, as the two line entries
// do.
const std::map<std::string, Outline>& Outlines() {
    static const std::map<std::string, Outline> table{
        {"OeClassic", PaperTarget(false, false, 0)},
        {"OeClassicNoShoot", PaperTarget(false, true, 0)},
        {"OeClassicHardOne", PaperTarget(false, false, 1)},
        {"OeClassicHardTwo", PaperTarget(false, false, 2)},
        {"OeMetric", PaperTarget(true, false, 0)},
        {"OeMetricNoShoot", PaperTarget(true, true, 0)},
        {"OeMetricHardOne", PaperTarget(true, false, 1)},
        {"OeSwinger", Swinger(false)},
        {"OeTwister", Swinger(true)},
        {"OePepperPopper", Popper(1.0, false)},
        {"OeMiniPopper", Popper(0.67, false)},
        {"OeClassicPopper", Popper(1.0, true)},
        {"OeClassicMiniPopper", Popper(0.67, true)},
        {"OeIpscPlate", RoundPlate},
        {"OeSquarePlate", SquarePlate},
        {"OeChargeLine", Line},
        {"OeFaultLine", Line},
        {"OeShootingBox", ShootingBox},
        {"OeDrum", Drum},
        {"OeSimpleWall", SimpleWall},
        {"OeWallDoorway", DoorWall},
        {"OeWallOnePort", PortWall(1)},
        {"OeWallTwoPorts", PortWall(2)},
        {"OeWallThreePorts", PortWall(3)},
        {"OeWallFourPorts", PortWall(4)},
        {"OeTable", Table},
        {"OeChair", Chair},
        {"OeChain", Chain},
        {"OeNRA", Barricade(false)},
        {"OeNRAPort", Barricade(true)},
        {"OeCooper", Tunnel},
        {"OeBale", Bale},
        {"OeGun", Gun},
        {"OeTyre", Tyres},
        {"OeTyreSide", TyresSide},
        {"OeTimberSheet", Timber(true)},
        {"OeTimberStick", Timber(false)},
        {"OeBowlingPin", BowlingPin},
        {"OeCarSedan", Car(0)},
        {"OeCarWagon", Car(1)},
        {"OeLightTruck", Car(2)},
        {"OePortableWall", PortableWall},
        {"OeTent", Tent},
        {"OeBarrel", Barrel},
        {"OeSoil", Soil},
        {"OePipeH", Pipe},
    };
    return table;
}

// The upper limits are exclusive: x equal to kCartoonWidth is already outside.
bool InPicture(int x, int y) {
    return x >= 0 && x < kCartoonWidth && y >= 0 && y < kCartoonHeight;
}

struct Marker {
    int x, y;
    QString text;
};

// Parameters whose hot spot lies outside the picture get no marker. Presets come after the
// parameters, so they are placed later and painted on top where two markers meet, in line with
// CartoonMarkerAt, which tests presets first.
std::vector<Marker> Markers(const PropType& type) {
    std::vector<Marker> markers;
    for (int k = 0; k < type.ParamCount; ++k)
        if (InPicture(type.ParamHotX[k], type.ParamHotY[k]))
            markers.push_back(
                {type.ParamHotX[k], type.ParamHotY[k], QString::fromStdString(type.ParamName[k])});
    for (int b = 0; b < type.PresetCount && b < kPresetSlots; ++b)
        markers.push_back(
            {type.PresetHotX[b], type.PresetHotY[b], QString::fromStdString(type.PresetLabel[b])});
    return markers;
}

// Places each label beside its marker where it covers no other label and no marker: right, left,
// above, below, then the corners; crowded pictures (the port walls) fall back to the right side.
std::vector<QRect> PlaceLabels(const std::vector<Marker>& markers, const QFontMetrics& fm) {
    const QRect picture(0, 0, kCartoonWidth, kCartoonHeight);
    std::vector<QRect> blocked;
    // All markers are blocked before the first label is placed, so a label also avoids markers
    // that come later in the list. The rectangle is the marker plus one pixel on each side: a half
    // size of 3 gives a marker of 7 and a blocked area of 9.
    for (const Marker& m : markers)
        blocked.emplace_back(m.x - kMarkerHalf - 1, m.y - kMarkerHalf - 1, 2 * kMarkerHalf + 3,
                             2 * kMarkerHalf + 3);
    std::vector<QRect> placed;
    // One pixel more than the blocked margin, so a label beside its own marker does not count as
    // touching it.
    const int gap = kMarkerHalf + 2;
    for (const Marker& m : markers) {
        const int w = fm.horizontalAdvance(m.text) + 1, h = fm.height();
        const QRect options[] = {
            {m.x + gap, m.y - h / 2, w, h},           {m.x - gap - w, m.y - h / 2, w, h},
            {m.x - w / 2, m.y - gap - h, w, h},       {m.x - w / 2, m.y + gap, w, h},
            {m.x + gap, m.y - gap - h + 2, w, h},     {m.x + gap, m.y + gap - 2, w, h},
            {m.x - gap - w, m.y - gap - h + 2, w, h}, {m.x - gap - w, m.y + gap - 2, w, h},
        };
        QRect chosen;
        for (const QRect& r : options) {
            if (!picture.contains(r)) continue;
            const auto hits = [&r](const QRect& o) { return o.intersects(r); };
            if (std::any_of(blocked.begin(), blocked.end(), hits)) continue;
            chosen = r;
            break;
        }
        // Still null when none of the eight places was free. The label then goes to the right, or
        // to the left if it would cross the picture's right edge, and is moved inside the picture;
        // other labels may be covered. The upper limit of 14 keeps it below the title, whose
        // baseline is at y 12.
        if (chosen.isNull()) {
            chosen = options[0];
            if (chosen.right() >= kCartoonWidth) chosen = options[1];
            chosen.moveLeft(std::clamp(chosen.left(), 1, kCartoonWidth - 1 - w));
            chosen.moveTop(std::clamp(chosen.top(), 14, kCartoonHeight - 1 - h));
        }
        // Later labels must avoid this one too, so the order of the markers decides who gets the
        // better places.
        blocked.push_back(chosen);
        placed.push_back(chosen);
    }
    return placed;
}

} // namespace

// The image is sized in device pixels, while all drawing uses the logical kCartoonWidth by
// kCartoonHeight grid. At ratio 2 it has twice the pixels each way, yet outlines and hot spots
// keep their coordinates.
QImage DrawCartoon(const PropType& type, double ratio) {
    QImage image(std::lround(kCartoonWidth * ratio), std::lround(kCartoonHeight * ratio),
                 QImage::Format_RGB32);
    // Must be set before the painter is opened, since the painter takes its scaling from the
    // image.
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined contents, so the background has to be filled before anything is
    // drawn.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(Qt::NoBrush);
    const auto& outlines = Outlines();
    // A picture name without an entry is not an error: the cartoon then has its title, labels and
    // markers but no outline.
    if (const auto it = outlines.find(type.Picture); it != outlines.end()) it->second(p);

    // Smoothing helps the slanted outlines; it is switched off before the title, the labels and
    // the square markers.
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont title = p.font();
    title.setPixelSize(11);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::black);
    p.drawText(3, 12, QString::fromStdString(type.Name));

    QFont small = p.font();
    small.setPixelSize(9);
    small.setBold(false);
    p.setFont(small);
    const std::vector<Marker> markers = Markers(type);
    p.setPen(QColor(0, 90, 0));
    // Measured after the small font is set on the painter. With the bold title font still active
    // the rectangles would not fit the text. labels[i] belongs to markers[i].
    const std::vector<QRect> labels = PlaceLabels(markers, p.fontMetrics());
    for (std::size_t i = 0; i < markers.size(); ++i)
        p.drawText(labels[i], Qt::AlignLeft | Qt::AlignVCenter, markers[i].text);
    // Markers last, so no outline or label covers a hot spot.
    for (const Marker& m : markers)
        p.fillRect(m.x - kMarkerHalf, m.y - kMarkerHalf, 2 * kMarkerHalf + 1, 2 * kMarkerHalf + 1,
                   QColor(kCartoonMarker));
    return image;
}

// Presets are tested first, so a preset wins where its hot spot overlaps a parameter's. Within
// each group the lowest index wins, and a point on no hot spot gives an empty string.
QString CartoonMarkerAt(const PropType& type, int x, int y) {
    for (int b = 0; b < type.PresetCount && b < kPresetSlots; ++b)
        if (HotSpotHit(type.PresetHotX[b], type.PresetHotY[b], x, y))
            return QString::fromStdString(type.PresetLabel[b]) + " (preset)";
    for (int k = 0; k < type.ParamCount; ++k)
        if (HotSpotHit(type.ParamHotX[k], type.ParamHotY[k], x, y))
            return QString::fromStdString(type.ParamName[k]);
    return {};
}

// Draws nothing itself: it drops the old images, and picture() makes each one when it is first
// asked for. The catalogue is kept by address and must outlive the store's use. Call this again
// after a type or the ratio changes, or images already drawn stay as they were.
void CartoonStore::build(const PropCatalogue& catalogue, double ratio) {
    catalogue_ = &catalogue;
    ratio_ = ratio;
    for (QImage& p : pictures_) p = QImage();
}

// Fills the cache although it is const. An index outside the slots gives empty_, and a slot beyond
// the catalogue's count or not in use gives its null image, so callers must be ready for a null
// picture. The reference points into the store, and the next build resets the image behind it.
const QImage& CartoonStore::picture(int type) const {
    if (type < 0 || type >= kTypeSlots) return empty_;
    QImage& picture = pictures_[type];
    if (picture.isNull() && catalogue_ && type < catalogue_->Count && catalogue_->Types[type].InUse)
        picture = DrawCartoon(catalogue_->Types[type], ratio_);
    return picture;
}

} // namespace mervanto
