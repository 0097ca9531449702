#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex {

inline constexpr std::string_view firmwareSignature = "HW4.0FW";
// Messages: shown through messageText().
inline constexpr std::string_view invalidFirmwareText =
    QT_TRANSLATE_NOOP("Messages", "Neplatný soubor s firmware pro RC Kolvex v4.0 !!!");
inline constexpr std::string_view noFirmwareText =
    QT_TRANSLATE_NOOP("Messages", "Nebyl vybrán soubor s firmware pro RC Kolvex v4.0 !!!");
inline constexpr std::string_view firmwareWarningText = QT_TRANSLATE_NOOP(
    "Messages",
    "POZOR!!! Při neúspěšném přehrání firmware může být RC Kolvex poškozen a bude nutné jej zaslat k "
    "výrobci na sevis. Opravdu pokračovat?");

// A v4.0 firmware image: the file's bytes, read as 128-byte XMODEM blocks padded with 0x1A.
class FirmwareImage {
public:
    // The module's image buffer: a larger file is refused before it is read.
    static constexpr std::size_t maximumSize = 0x100001;
    static constexpr std::size_t blockSize = 128;
    static constexpr std::uint8_t padding = 0x1A;

    FirmwareImage() = default;
    explicit FirmwareImage(std::vector<std::uint8_t> bytes)
        : bytes_(std::move(bytes)) {}

    std::size_t size() const { return bytes_.size(); }
    std::size_t blockCount() const { return (bytes_.size() + blockSize - 1) / blockSize; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // The byte at index, 0x1A beyond the file's end.
    std::uint8_t at(std::size_t index) const { return index < bytes_.size() ? bytes_[index] : padding; }
    std::array<std::uint8_t, blockSize> block(std::size_t k) const;

    // The three characters after the first "HW4.0FW" that starts within the file (the padding may
    // supply them); empty when the signature is not there.
    std::string version() const;

private:
    std::vector<std::uint8_t> bytes_;
};

struct FirmwareLoad {
    FirmwareImage image;
    std::string version; // empty when the file is no v4.0 image
    std::string problem; // why not, for the command line ("is a folder", "holds no HW4.0FW signature")
    bool valid() const { return !version.empty(); }
};

// Reads and checks a .bin: a file that cannot be read, is larger than the image buffer or holds no
// signature is invalid (the caller shows invalidFirmwareText).
FirmwareLoad loadFirmwareFile(const std::string& path);

} // namespace kolvex
