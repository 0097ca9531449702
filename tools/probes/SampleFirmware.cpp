/*
 * Builds a firmware image of a given size, filled with 0x5A and starting with a signature, and
 * writes it to a file.
 */
#include "probes/SampleFirmware.h"

#include <QFile>

#include <algorithm>
#include <string>

namespace kolvex {

std::vector<std::uint8_t> sampleFirmware(std::size_t size, std::string_view version) {
    std::vector<std::uint8_t> bytes(size, 0x5A);
    const std::string signature = "HW4.0FW" + std::string(version);
    // When size is smaller than the signature, only its first size bytes are kept; size 0 gives an
    // empty image.
    std::copy_n(signature.begin(), std::min(signature.size(), size), bytes.begin());
    return bytes;
}

bool writeSampleFirmware(const QString& path, std::size_t size, std::string_view version) {
    const std::vector<std::uint8_t> bytes = sampleFirmware(size, version);
    QFile file(path);
    const auto length = static_cast<qint64>(bytes.size());
    // False when the file does not open or fewer bytes than the image holds were written.
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()), length) == length;
}

} // namespace kolvex
