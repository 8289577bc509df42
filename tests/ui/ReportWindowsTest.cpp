// The report windows on the offscreen platform: a booklet dialog's check list, its Make with the
// ticks as left and the progress bar, and the stock take grid with its header row and empty cells.
#include "ui/BookletDialog.h"
#include "ui/StockTakeWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace mervanto {
namespace {

// Each test fills a plain data struct, loads it into a window and checks the widgets made from it.
// For the booklets, Make is a callback that records what it is handed. A click on the button runs
// it before click() returns, so the record can be checked on the next line. The dialogs write the
// user's choices back to the loaded data, which therefore has to outlive their use. The stock take
// window only shows its data.
TEST(ReportWindows, BookletMakeRunsWithTheTicksAsLeftAndMovesTheBar) {
    BookletDialogData data;
    data.Kind = BookletKind::Construction;
    data.Lines = {"Box Drill, Stage 1", "Car Park, Stage 3"};
    data.Stages.Count = 2;
    // Lines, Slots and Ticked run in parallel by list row, not by stage slot: row 1 is slot 2, the
    // line ending "Stage 3".
    data.Stages.Slots = {0, 2};
    data.Stages.Ticked = {1, 1};
    std::vector<int> madeWith;
    data.Make = [&](const BookletStageList& ticked, const std::function<void(int)>& progress) {
        for (int i = 0; i < ticked.Count; ++i) madeWith.push_back(ticked.Ticked[i]);
        // Half of the maximum can be told from both an untouched bar and a full one.
        progress(kBookletProgressMax / 2);
    };
    TRtfPlanWrite dialog;
    dialog.load(data);
    EXPECT_EQ(dialog.objectName(), "RtfPlanWrite");
    EXPECT_EQ(dialog.windowTitle(), "Construction Booklet");
    ASSERT_EQ(dialog.stageList->count(), 2);
    EXPECT_EQ(dialog.stageList->item(1)->text(), "Car Park, Stage 3");
    EXPECT_EQ(dialog.stageList->item(1)->checkState(), Qt::Checked);
    dialog.stageList->item(0)->setCheckState(Qt::Unchecked);
    dialog.makeButton->click();
    // Row 0 was unticked in the list after loading, so the ticks {1, 1} reach Make as {0, 1}.
    EXPECT_EQ(madeWith, (std::vector<int>{0, 1}));
    EXPECT_EQ(dialog.progressBar->value(), kBookletProgressMax / 2);
    EXPECT_EQ(dialog.makeButton->text(), "&Make");
}

// The profile booklet's check summary is offered off and reaches Make only when ticked; the
// construction booklet has no such box.
TEST(ReportWindows, ProfileBookletOffersTheCheckSummaryOff) {
    BookletDialogData data;
    data.Lines = {"Box Drill, Stage 1"};
    data.Stages.Count = 1;
    data.Stages.Ticked = {1};
    std::vector<int> summaries;
    data.Make = [&](const BookletStageList& ticked, const std::function<void(int)>&) {
        summaries.push_back(ticked.CheckSummary);
    };
    TRtfWrite dialog;
    dialog.load(data);
    ASSERT_NE(dialog.checkSummaryBox, nullptr);
    EXPECT_FALSE(dialog.checkSummaryBox->isChecked());
    dialog.makeButton->click();
    dialog.checkSummaryBox->setChecked(true);
    dialog.makeButton->click();
    EXPECT_EQ(summaries, (std::vector<int>{0, 1}));
    // This dialog is never loaded, so the missing box is settled by its constructor.
    EXPECT_EQ(TRtfPlanWrite().checkSummaryBox, nullptr);
}

// Both booklets offer the 3D pictures' camera, the overview first, and the bitmap copies as the
// setting has them; Make gets both as they are when it is pressed.
TEST(ReportWindows, BookletCameraAndBitmapCopiesReachMake) {
    for (const BookletKind kind : {BookletKind::Profile, BookletKind::Construction}) {
        BookletDialogData data;
        data.Kind = kind;
        data.Lines = {"Box Drill, Stage 1"};
        data.Stages.Count = 1;
        data.Stages.Ticked = {1};
        data.BitmapFallback = true;
        std::vector<std::pair<PictureCamera, bool>> made;
        data.Make = [&](const BookletStageList& ticked, const std::function<void(int)>&) {
            // The camera comes with the list Make is given, but the bitmap setting is read from
            // the test's own `data`. The second click can record false only if the dialog wrote
            // its box back there.
            made.emplace_back(ticked.Camera, data.BitmapFallback);
        };
        // Declared after `data`, so the dialog is destroyed before the data and the callback it
        // was loaded with.
        std::unique_ptr<TBookletWindow> dialog;
        if (kind == BookletKind::Profile)
            dialog = std::make_unique<TRtfWrite>();
        else
            dialog = std::make_unique<TRtfPlanWrite>();
        dialog->load(data);
        EXPECT_EQ(dialog->cameraBox->currentIndex(), 0);
        EXPECT_EQ(dialog->cameraBox->currentText(), "Overview showing every target");
        EXPECT_TRUE(dialog->fallbackBox->isChecked());
        dialog->makeButton->click();
        dialog->cameraBox->setCurrentIndex(1);
        dialog->fallbackBox->setChecked(false);
        dialog->makeButton->click();
        // The first click takes the dialog as loaded, the second after both choices were changed,
        // so a value kept from the first run would show up here.
        EXPECT_EQ(made, (std::vector<std::pair<PictureCamera, bool>>{{PictureCamera::Overview, true},
                                                                     {PictureCamera::Saved, false}}));
    }
}

TEST(ReportWindows, StockTakeGridShowsTheCellsWithAHeaderRow) {
    StockTake take;
    take.StageSlots = {0, 2};
    take.StageNames = {"Box Drill", "Car Park"};
    // One count per stage in the order of StageNames, then the total: none in Box Drill, 2 in Car
    // Park, 2 in all.
    take.Rows.push_back({3, "Drum; 44Gal", {0, 2}, 2});
    TStockTake window;
    window.load(take);
    EXPECT_EQ(window.windowTitle(), "Stock Take");
    ASSERT_EQ(window.stockGrid->rowCount(), 2);
    // One column for the item names, one for each of the two stages and one for the totals. The
    // row count is likewise the header and one item.
    ASSERT_EQ(window.stockGrid->columnCount(), 4);
    EXPECT_EQ(window.stockGrid->item(0, 1)->text(), "Box Drill");
    EXPECT_EQ(window.stockGrid->item(0, 3)->text(), "Totals");
    EXPECT_EQ(window.stockGrid->item(1, 0)->text(), "Drum; 44Gal");
    // The count of 0 for Box Drill shows as an empty cell, not as "0".
    EXPECT_EQ(window.stockGrid->item(1, 1)->text(), "");
    EXPECT_EQ(window.stockGrid->item(1, 2)->text(), "2");
    const QFontMetrics metrics(window.stockGrid->font());
    // Measured in the grid's own font, because text widths differ with the fonts a platform has.
    // The 6 is room beyond the text in pixels.
    EXPECT_GE(window.stockGrid->columnWidth(0), metrics.horizontalAdvance("Drum; 44Gal") + 6);
}

} // namespace
} // namespace mervanto
