// Every parameter and preset marker of every cartoon sits at its hot spot, so a double click where
// the user sees a green square picks what the square is labelled with.
#include "ui/Cartoons.h"

#include <gtest/gtest.h>

namespace mervanto {
namespace {

TEST(Cartoons, EveryMarkerLiesAtItsHotSpot) {
    PropCatalogue catalogue;
    BuildCatalogue(catalogue);
    int markers = 0;
    for (int t = 0; t < catalogue.Count; ++t) {
        const PropType& type = catalogue.Types[t];
        const QImage image = DrawCartoon(type);
        ASSERT_EQ(image.size(), QSize(kCartoonWidth, kCartoonHeight)) << type.Name;
        auto expectMarker = [&](int x, int y, const std::string& what) {
            // The centre and the corners of the square the hit test accepts around it.
            for (int dx : {-kMarkerHalf, 0, kMarkerHalf})
                for (int dy : {-kMarkerHalf, 0, kMarkerHalf})
                    EXPECT_EQ(image.pixel(x + dx, y + dy), kCartoonMarker)
                        << type.Name << ": " << what << " at " << x + dx << "," << y + dy;
            EXPECT_FALSE(CartoonMarkerAt(type, x, y).isEmpty()) << type.Name << ": " << what;
            ++markers;
        };
        for (int k = 0; k < type.ParamCount; ++k) {
            const int x = type.ParamHotX[k], y = type.ParamHotY[k];
            if (x >= kCartoonWidth || y >= kCartoonHeight) continue; // the port count is never chosen
            expectMarker(x, y, type.ParamName[k]);
        }
        for (int b = 0; b < type.PresetCount; ++b)
            expectMarker(type.PresetHotX[b], type.PresetHotY[b], type.PresetLabel[b]);
    }
    EXPECT_GT(markers, 100);
}

// A picture with only its title and markers tells the user nothing: every type draws its prop.
TEST(Cartoons, EveryTypeHasADrawingOfItsOwn) {
    PropCatalogue catalogue;
    BuildCatalogue(catalogue);
    ASSERT_EQ(catalogue.Count, 46);
    for (int t = 0; t < catalogue.Count; ++t) {
        PropType bare = catalogue.Types[t];
        bare.Picture.clear();
        EXPECT_NE(DrawCartoon(catalogue.Types[t]), DrawCartoon(bare)) << catalogue.Types[t].Name;
    }
}

// For a 200 % desktop the picture has twice the pixels each way and the same window-pixel size,
// with every marker pixel of the plain picture a 2 x 2 block of marker there, and no other.
TEST(Cartoons, DrawnForA200PercentDesktopTheMarkersCoverTheSameWindowPixels) {
    PropCatalogue catalogue;
    BuildCatalogue(catalogue);
    for (int t = 0; t < catalogue.Count; ++t) {
        const PropType& type = catalogue.Types[t];
        const QImage plain = DrawCartoon(type), sharp = DrawCartoon(type, 2);
        ASSERT_EQ(sharp.size(), plain.size() * 2) << type.Name;
        ASSERT_EQ(sharp.deviceIndependentSize(), QSizeF(kCartoonWidth, kCartoonHeight)) << type.Name;
        int plainMarkers = 0, sharpMarkers = 0;
        for (int y = 0; y < sharp.height(); ++y)
            for (int x = 0; x < sharp.width(); ++x) sharpMarkers += sharp.pixel(x, y) == kCartoonMarker;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                if (plain.pixel(x, y) != kCartoonMarker) continue;
                ++plainMarkers;
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(sharp.pixel(2 * x + k % 2, 2 * y + k / 2), kCartoonMarker)
                        << type.Name << " at " << x << "," << y;
            }
        EXPECT_EQ(sharpMarkers, 4 * plainMarkers) << type.Name;
    }
}

TEST(Cartoons, MarkerTipNamesPresetBeforeParameter) {
    PropCatalogue catalogue;
    BuildCatalogue(catalogue);
    const PropType& drum = catalogue.Types[catalogue.FindByName("Drum; 44Gal")];
    EXPECT_EQ(CartoonMarkerAt(drum, 157, 30), "44 Gal (preset)");
    EXPECT_EQ(CartoonMarkerAt(drum, 130, 120), "Drum Height");
    EXPECT_TRUE(CartoonMarkerAt(drum, 130 + 5, 120).isEmpty()); // 5 pixels off is a miss
}

} // namespace
} // namespace mervanto
