// The Export Plan dialog: it opens on the data's choices, hands back the changed ones on OK and
// nothing on Cancel.
#include "ui/ExportPlanDialog.h"

#include "ModalHelper.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace mervanto {
namespace {

// The tests open the dialog on a PlanExportData and compare that data before and after. A lambda
// given to WhenModal beforehand reads what the widgets show, changes them and clicks a button
// while RunExportPlan blocks. Values read inside go out through captured variables and are checked
// once the call returns. OK must turn the texts back into a number and enums, such as "1:200" into
// 200, while Cancel must leave the data as it was.
TEST(ExportPlanDialog, OpensOnTheDataAndHandsBackTheChoicesOnOk) {
    PlanExportData data; // 1:100, A4, landscape, PDF
    QString shownScale, shownPaper, shownFormat;
    bool shownLandscape = false;
    QStringList scales;
    test::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TExportPlan*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Export Plan");
        for (int i = 0; i < d->scaleBox->count(); ++i) scales << d->scaleBox->itemText(i);
        shownScale = d->scaleBox->currentText();
        shownPaper = d->paperBox->currentText();
        shownFormat = d->formatBox->currentText();
        shownLandscape = d->landscapeButton->isChecked();
        // Looked up by text, so the order of the entries does not matter here. A missing text
        // gives index -1, which selects nothing, and the scale check after OK would then fail.
        d->scaleBox->setCurrentIndex(d->scaleBox->findText("1:200"));
        d->paperBox->setCurrentIndex(d->paperBox->findText("A3"));
        d->portraitButton->setChecked(true);
        d->formatBox->setCurrentIndex(d->formatBox->findText("SVG"));
        QTest::mouseClick(d->okButton, Qt::LeftButton);
    });
    ASSERT_TRUE(RunExportPlan(nullptr, data));
    EXPECT_EQ(scales, (QStringList{"1:50", "1:100", "1:200"}));
    EXPECT_EQ(shownScale, "1:100");
    EXPECT_EQ(shownPaper, "A4");
    EXPECT_EQ(shownFormat, "PDF");
    EXPECT_TRUE(shownLandscape);
    EXPECT_EQ(data.Sheet.Scale, 200);
    EXPECT_EQ(data.Sheet.Paper, PlanPaper::A3);
    EXPECT_TRUE(data.Sheet.Portrait);
    EXPECT_EQ(data.Format, PlanFormat::Svg);
}

TEST(ExportPlanDialog, CancelLeavesTheDataAndAScaleOffTheListIsShown) {
    // 250 is not among the offered 50, 100 and 200, so the box has to show "1:250" from the data
    // itself rather than fall back to a listed scale.
    PlanExportData data{{250, PlanPaper::A3, true}, PlanFormat::Svg};
    QString shownScale;
    test::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TExportPlan*>(w);
        ASSERT_NE(d, nullptr);
        shownScale = d->scaleBox->currentText();
        EXPECT_TRUE(d->portraitButton->isChecked());
        // Changed away from the data before Cancel: a dialog that wrote back anyway would turn
        // Portrait false.
        d->landscapeButton->setChecked(true);
        d->scaleBox->setCurrentIndex(0);
        QTest::mouseClick(d->cancelButton, Qt::LeftButton);
    });
    EXPECT_FALSE(RunExportPlan(nullptr, data));
    EXPECT_EQ(shownScale, "1:250");
    EXPECT_EQ(data.Sheet.Scale, 250);
    EXPECT_TRUE(data.Sheet.Portrait);
}

} // namespace
} // namespace mervanto
