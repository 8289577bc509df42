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

// The lambda handed to WhenModal before RunExportPlan acts as the user while the dialog is open:
// it copies what is shown into locals, changes the choices and clicks OK. The locals and the data
// are checked once the call has returned.
TEST(ExportPlanDialog, OpensOnTheDataAndHandsBackTheChoicesOnOk) {
    PlanExportData data; // the whole stage, A4, the turn that fits, PDF
    // Letter is the last entry of the paper box, so a box left on its first entry, A4, would fail
    // the check below.
    data.Paper = PaperKind::Letter;
    QString shownScale, shownPaper, shownFormat;
    bool shownFitTurn = false;
    QStringList scales, papers;
    test::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TExportPlan*>(w);
        // ASSERT_NE returns from the lambda only; the test body carries on after it.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Export Plan");
        for (int i = 0; i < d->scaleBox->count(); ++i) scales << d->scaleBox->itemText(i);
        for (int i = 0; i < d->paperBox->count(); ++i) papers << d->paperBox->itemText(i);
        shownScale = d->scaleBox->currentText();
        shownPaper = d->paperBox->currentText();
        shownFormat = d->formatBox->currentText();
        shownFitTurn = d->fitTurnButton->isChecked();
        // findText gives -1 for a missing caption, which would clear the box instead of choosing a
        // scale.
        d->scaleBox->setCurrentIndex(d->scaleBox->findText("1:250"));
        d->paperBox->setCurrentIndex(d->paperBox->findText("A3"));
        d->portraitButton->setChecked(true);
        d->formatBox->setCurrentIndex(d->formatBox->findText("SVG"));
        QTest::mouseClick(d->okButton, Qt::LeftButton);
    });
    ASSERT_TRUE(RunExportPlan(nullptr, data));
    EXPECT_EQ(scales, (QStringList{"Whole Stage", "1:50", "1:100", "1:200", "1:250", "1:500"}));
    EXPECT_EQ(papers, (QStringList{"A4", "A3", "Letter"}));
    EXPECT_EQ(shownScale, "Whole Stage");
    EXPECT_EQ(shownPaper, "Letter");
    EXPECT_EQ(shownFormat, "PDF");
    EXPECT_TRUE(shownFitTurn);
    // Scale holds the number after the colon: "1:250" comes back as 250.
    EXPECT_EQ(data.Scale, 250);
    EXPECT_EQ(data.Paper, PaperKind::A3);
    EXPECT_EQ(data.Turn, PlanTurn::Portrait);
    EXPECT_EQ(data.Format, PlanFormat::Svg);
}

TEST(ExportPlanDialog, CancelLeavesTheDataAndAScaleOffTheListIsShown) {
    // 150 is not among the six scales the first test lists, so the box needs an entry for it,
    // "1:150".
    PlanExportData data{150, PaperKind::A3, PlanTurn::Landscape, PlanFormat::Svg};
    QString shownScale;
    test::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TExportPlan*>(w);
        ASSERT_NE(d, nullptr);
        shownScale = d->scaleBox->currentText();
        EXPECT_TRUE(d->landscapeButton->isChecked());
        // Edits made before Cancel give the checks below something to catch: Landscape must
        // survive the click on portrait.
        d->portraitButton->setChecked(true);
        d->scaleBox->setCurrentIndex(0);
        QTest::mouseClick(d->cancelButton, Qt::LeftButton);
    });
    EXPECT_FALSE(RunExportPlan(nullptr, data));
    EXPECT_EQ(shownScale, "1:150");
    EXPECT_EQ(data.Scale, 150);
    EXPECT_EQ(data.Turn, PlanTurn::Landscape);
}

} // namespace
} // namespace mervanto
