// TStockTake, the "Stock Take" window of "Prop Quick Report": how many props of each type every
// stage uses, with the totals, as a grid filled from the core's stock take.
#pragma once

#include "reports/StockCount.h"

#include <QDialog>

class QTableWidget;

namespace mervanto {

// TStockTake: the stock grid, rebuilt from the take each time it is loaded.
class TStockTake : public QDialog {
    Q_OBJECT
public:
    explicit TStockTake(QWidget* parent = nullptr);
    // Fills the grid with the take's cells: the header row, then a row per type; columns sized to
    // their texts.
    void load(const StockTake& take);

    QTableWidget* stockGrid; // StockGrid
};

// Shows the take modally until the window is closed.
void RunStockTake(QWidget* parent, const StockTake& take);

} // namespace mervanto
