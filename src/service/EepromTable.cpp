/*
 * Implements the cell editing rules of the service table and builds the write frame from addresses
 * 1..47. Cells are set either from typed keys (through cellAfterKey), from a file (through
 * setCell), or from a module image (through fillFromImage). Only serviceWriteFrame requires each
 * cell to hold a whole byte. The marker pair at addresses 46 and 47 is checked and rewritten as
 * two hex texts that differ by 27, modulo 256.
 */
#include "service/EepromTable.h"

#include "language/Language.h"
#include "link/Protocol.h"

#include <QString>

namespace kolvex {

namespace {

bool isHexDigit(char c) {
    return HexDigitValue(c) >= 0;
}

} // namespace

void EepromTable::setCell(int address, std::string_view text) {
    // at() range-checks the address, and substr(0, 2) keeps the two-character limit that
    // dumpContent's count byte depends on.
    cells_.at(static_cast<std::size_t>(address)) = std::string(text.substr(0, 2));
}

void EepromTable::fillFromImage(const std::vector<std::uint8_t>& image) {
    // Index 0 of the image is never copied. A 48-byte image, for example, fills addresses 1..47.
    for (std::size_t a = 1; a < image.size() && a < cells_.size(); ++a)
        cells_[a] = hexPair(image[a]);
}

bool EepromTable::markerIntact(std::uint8_t reference) const {
    return cells_[markerAddress] == hexPair(reference) &&
           cells_[markerComplementAddress] == hexPair(static_cast<std::uint8_t>(reference - markerDistance));
}

void EepromTable::repairMarker(std::uint8_t reference) {
    cells_[markerAddress] = hexPair(reference);
    cells_[markerComplementAddress] = hexPair(static_cast<std::uint8_t>(reference - markerDistance));
}

std::optional<std::string> cellAfterKey(std::string_view current, char key) {
    std::string prefix(current.substr(0, 2));
    // A cell that already holds two characters starts over. For example, "4A" followed by the key
    // '7' gives "7", while "4" followed by 'a' gives "4A".
    if (prefix.size() == 2) prefix.clear();
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'F')) return prefix + key;
    if (key >= 'a' && key <= 'f') return prefix + static_cast<char>(key - 'a' + 'A');
    return std::nullopt;
}

ServiceFrame serviceWriteFrame(const EepromTable& table, Generation generation) {
    ServiceFrame result;
    std::vector<unsigned> data;
    for (int a = EepromTable::firstWrittenAddress;
         a < EepromTable::firstWrittenAddress + EepromTable::writtenCount; ++a) {
        const std::string& text = table.cell(a);
        // A single digit is no byte: completing it would send a value the user never typed.
        if (text.size() != 2 || !isHexDigit(text[0]) || !isHexDigit(text[1])) {
            result.badAddress = a;
            result.refusal = messageText(
                QT_TRANSLATE_NOOP("Messages", "Buňka tabulky EEPROM na adrese %1 neobsahuje platný bajt (dvě "
                                              "hexadecimální číslice), data nebyla zapsána !!!"),
                {QString::fromStdString(hexPair(static_cast<unsigned>(a)))});
            return result;
        }
        data.push_back(static_cast<unsigned>(HexDigitValue(text[0]) * 16 + HexDigitValue(text[1])));
    }
    // The frame carries exactly 47 bytes starting at address 1, because the scan above returns
    // early on the first bad cell.
    result.frame = buildWriteFrame(generation, EepromTable::firstWrittenAddress, data);
    return result;
}

} // namespace kolvex
