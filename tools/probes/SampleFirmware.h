#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kolvex {

// A firmware image the virtual module takes: size bytes, starting with "HW4.0FW" and the version it
// then reports (a version it reports already makes the upload change nothing).
std::vector<std::uint8_t> sampleFirmware(std::size_t size, std::string_view version);

// The same written to a file, for the window's firmware page to open; false when it was not written.
bool writeSampleFirmware(const QString& path, std::size_t size, std::string_view version);

} // namespace kolvex
