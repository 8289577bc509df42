// The stock take grid: no fixed rows or columns, so the header row is an ordinary first row as the
// counts are; the type column and each stage column are as wide as their widest text plus 6 pixels.
#include "ui/StockTakeWindow.h"

#include "ui/DialogKit.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace mervanto {

namespace {
constexpr int kRowHeight = 18, kTextMargin = 6;
}

TStockTake::TStockTake(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint) {
    setObjectName("StockTake");
    setWindowTitle("Stock Take");
    stockGrid = new QTableWidget(this);
    stockGrid->setObjectName("StockGrid");
    stockGrid->horizontalHeader()->hide();
    stockGrid->verticalHeader()->hide();
    stockGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    stockGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    stockGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stockGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stockGrid);
    resize(520, 360);
}

void TStockTake::load(const StockTake& take) {
    const auto cells = take.Cells();
    const int columns = cells.empty() ? 0 : int(cells[0].size());
    stockGrid->clear();
    stockGrid->setRowCount(int(cells.size()));
    stockGrid->setColumnCount(columns);
    for (int r = 0; r < int(cells.size()); ++r)
        for (int c = 0; c < columns; ++c)
            stockGrid->setItem(r, c, new QTableWidgetItem(QString::fromStdString(cells[r][c])));
    // Column 0 fits the widest type name, a stage column its stage's name, each plus 6 pixels, and
    // never less than Qt's cells need to show their texts whole.
    stockGrid->resizeColumnsToContents();
    const QFontMetrics metrics(stockGrid->font());
    auto fit = [&](int column, int textWidth) {
        stockGrid->setColumnWidth(column, std::max(textWidth + kTextMargin, stockGrid->columnWidth(column)));
    };
    int nameWidth = 0;
    for (std::size_t r = 1; r < cells.size(); ++r)
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(QString::fromStdString(cells[r][0])));
    if (columns > 0) fit(0, nameWidth);
    for (int c = 1; c + 1 < columns; ++c)
        fit(c, metrics.horizontalAdvance(QString::fromStdString(cells[0][c])));
}

void RunStockTake(QWidget* parent, const StockTake& take) {
    TStockTake window(parent);
    window.load(take);
    CentreOnDesktop(window);
    window.exec();
}

} // namespace mervanto
