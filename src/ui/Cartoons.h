// The cartoon pictures of the parameter panel, each drawn the first time it is shown: the type's
// name, the prop in outline and a labelled green square at every parameter and preset hot spot.
#pragma once

#include "model/PropCatalogue.h"

#include <QImage>
#include <QString>
#include <array>

namespace mervanto {

inline constexpr QRgb kCartoonMarker = qRgb(0, 176, 0);
inline constexpr int kMarkerHalf = 3; // a 7 x 7 square around the hot spot

// The 240 x 200 picture of one type, drawn at ratio device pixels to the window pixel (so sharp on a
// scaled desktop); its coordinates, the hot spots', stay window pixels.
QImage DrawCartoon(const PropType& type, double ratio = 1);

// What the marker under (x, y) sets, for the picture's tooltip; empty away from the markers.
QString CartoonMarkerAt(const PropType& type, int x, int y);

// The hidden store of the pictures, one per catalogue slot. A picture is drawn when first asked
// for, so start-up does not wait for all of them.
class CartoonStore {
public:
    // The catalogue must outlive the store; ratio is the screen's device pixels per window pixel.
    void build(const PropCatalogue& catalogue, double ratio = 1);
    const QImage& picture(int type) const;

private:
    const PropCatalogue* catalogue_ = nullptr;
    double ratio_ = 1;
    mutable std::array<QImage, kTypeSlots> pictures_;
    QImage empty_;
};

} // namespace mervanto
