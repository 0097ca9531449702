#pragma once

#include "language/Generation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex {

// The service table: the text of each EEPROM address 0..255 as the user sees it, at most two
// characters, normally two upper-case hex digits. Cell texts are kept as they are (a file may bring
// anything); only the write insists on whole bytes.
class EepromTable {
public:
    static constexpr int size = 256;
    static constexpr int columns = 16;
    // The service write sends the configuration area, addresses 1..47, and nothing else.
    static constexpr std::uint8_t firstWrittenAddress = 1;
    static constexpr std::uint8_t writtenCount = 47;
    static constexpr int markerAddress = 46;
    static constexpr int markerComplementAddress = 47;
    static constexpr std::uint8_t markerDistance = 27;

    const std::string& cell(int address) const { return cells_.at(static_cast<std::size_t>(address)); }
    // Keeps at most the first two characters.
    void setCell(int address, std::string_view text);

    // Row and column of the table widget (1..16 each; row 0 and column 0 are headings).
    static int row(int address) { return address / columns + 1; }
    static int column(int address) { return address % columns + 1; }
    static int address(int row, int column) { return (row - 1) * columns + (column - 1); }

    // Addresses 1..image.size()-1 as two upper-case hex digits; the rest keep their text.
    void fillFromImage(const std::vector<std::uint8_t>& image);

    // Addresses 46 and 47 read as the hex texts of R and R - 27 (mod 256).
    bool markerIntact(std::uint8_t reference) const;
    void repairMarker(std::uint8_t reference);

    bool operator==(const EepromTable&) const = default;

private:
    std::array<std::string, size> cells_{};
};

// A key typed into a cell holding current: a complete cell starts a new byte; hex digits are added
// (lower case raised), any other key changes nothing (nullopt).
std::optional<std::string> cellAfterKey(std::string_view current, char key);

// The service write frame or the first cell that holds no whole byte.
struct ServiceFrame {
    std::string frame;   // "0401" "2F", 47 pairs, CRC pair, CR; empty when refused
    int badAddress = -1; // the first of addresses 1..47 that is not two hex digits
    std::string refusal; // the message naming it
    bool ok() const { return badAddress < 0; }
};
ServiceFrame serviceWriteFrame(const EepromTable& table, Generation generation);

} // namespace kolvex
