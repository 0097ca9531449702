#pragma once

class QTableWidget;

namespace kolvex {

// The EEPROM table as the window starts it: 17 by 17 cells of 20 by 20 px, row 0 headed "00".."0F",
// column 0 headed "00", "10" .. "F0", no scroll bars, disabled until it holds data.
void setupEepromGrid(QTableWidget* grid);

} // namespace kolvex
