/*
 * Sets up the EEPROM table: one heading row and one heading column around a 16-by-16 block of byte
 * cells. It fixes the table's size so that every cell shows without scrolling.
 */
#include "app/ui/EepromGrid.h"

#include "link/Protocol.h"
#include "pagekit/ui/PageWidgets.h"

#include <QHeaderView>
#include <QTableWidget>

namespace kolvex {

namespace {

// Sixteen byte cells per side plus the heading row or column.
constexpr int cells = 17;
constexpr int cellSize = 20;

// A heading cell carries only ItemIsEnabled, so it cannot be selected or edited.
QTableWidgetItem* heading(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(QColor(0xF0, 0xF0, 0xF0));
    return item;
}

} // namespace

void setupEepromGrid(QTableWidget* grid) {
    grid->setRowCount(cells);
    grid->setColumnCount(cells);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Lowers the header's minimum section size so that rows and columns can really be as small as
    // cellSize.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTextElideMode(Qt::ElideNone);
    grid->setWordWrap(false);
    // A style sheet restyles the whole grid: done when its page is first shown, before it paints.
    onFirstShow(grid,
                [grid] { grid->setStyleSheet(QStringLiteral("QTableWidget::item { padding: 0px; }")); });
    for (int i = 0; i < cells; ++i) {
        grid->setRowHeight(i, cellSize);
        grid->setColumnWidth(i, cellSize);
    }
    for (int n = 1; n < cells; ++n) {
        // Column n is headed by the low nibble n-1 and row n by (n-1)*16. For example, n=16 gives
        // "0F" on the top and "F0" at the side.
        grid->setItem(0, n, heading(QString::fromStdString(hexPair(unsigned(n - 1)))));
        grid->setItem(n, 0, heading(QString::fromStdString(hexPair(unsigned((n - 1) * 16)))));
    }
    // 17 cells times 20 px gives 340 px, plus the frame on both sides. With a 1 px frame the side
    // is 342 px.
    const int side = cells * cellSize + 2 * grid->frameWidth();
    grid->setFixedSize(side, side);
    grid->setEnabled(false);
}

} // namespace kolvex
