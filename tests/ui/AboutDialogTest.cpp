// The "About" box shows its data's version and facts, and OK closes it.
#include "ui/AboutDialog.h"

#include "ModalHelper.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace mervanto {
namespace {

// Opens the real box through RunAbout and inspects it from a callback that has to be armed
// beforehand, because the call returns only after the box closes. The callback copies the texts
// out and clicks OK, and the copies are compared once RunAbout is back.
TEST(AboutBox, ShowsTheVersionAndEveryFactAndOkCloses) {
    const AboutData data{"Version 1.5.3.2391", {"OpenGL Vendor : Mesa", "Percent Memory in use : 75"}};
    QStringList shown;
    QString version;
    test::WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<TAbout*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "About");
        version = box->versionLabel->text();
        for (int i = 0; i < box->factsList->count(); ++i) shown << box->factsList->item(i)->text();
        QTest::mouseClick(box->okButton, Qt::LeftButton);
    });
    RunAbout(nullptr, data);
    EXPECT_EQ(version, "Version 1.5.3.2391");
    EXPECT_EQ(shown, (QStringList{"OpenGL Vendor : Mesa", "Percent Memory in use : 75"}));
}

} // namespace
} // namespace mervanto
