// TShooterViews as a user drives it: the pictures side by side with their captions, and a double
// click handing the picture's index back.
#include "ui/ShooterViewsWindow.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace mervanto {
namespace {

TEST(ShooterViewsWindow, StripOfPicturesAndADoubleClickShowsOne) {
    ShooterViewsData data;
    data.Title = "Shooter's Views: Box Drill";
    for (const char* caption : {"Position 1: T1", "Position 2: T1 T2"}) {
        ShooterPicture p;
        p.View.Caption = caption;
        p.Image.Width = 8;
        p.Image.Height = 4;
        p.Image.Pixels.assign(8 * 4 * 3, 200);
        data.Pictures.push_back(p);
    }
    std::vector<int> shown;
    data.Show = [&shown](int index) { shown.push_back(index); };
    TShooterViews window;
    window.load(data);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "Shooter's Views: Box Drill");
    QListWidget* strip = window.strip;
    ASSERT_EQ(strip->count(), 2);
    EXPECT_EQ(strip->item(1)->text(), "Position 2: T1 T2");
    EXPECT_FALSE(strip->item(0)->icon().isNull());
    // Side by side: the second picture to the right of the first.
    EXPECT_GT(strip->visualItemRect(strip->item(1)).left(), strip->visualItemRect(strip->item(0)).right());
    const QPoint at = strip->visualItemRect(strip->item(1)).center();
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(strip->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(shown, std::vector<int>{1});
}

} // namespace
} // namespace mervanto
