/*
 * Describes USB serial ttys from sysfs alone, opening no device node. A tty's canonical device
 * link is climbed to the first folder holding idVendor, never leaving the canonical sysfs root,
 * and the product and serial attributes there are read, cut at NUL and newline, and capped in
 * length. The lister keeps ttyUSB entries with a non-empty product, ordered by number. The named
 * lookup falls back to a fixed description when sysfs has no product.
 */
#include "link/linux/SerialDiscovery.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace kolvex {

namespace fs = std::filesystem;

namespace {

constexpr const char* ttyPrefix = "ttyUSB";

// "ttyUSB12" -> 12; nothing for other names.
std::optional<unsigned long> ttyNumber(const std::string& name) {
    const std::string_view prefix = ttyPrefix;
    // Needs at least one character after the prefix, and from_chars must consume all the rest:
    // "ttyUSB" and "ttyUSB1a" both give nothing.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    unsigned long number = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last) return std::nullopt;
    return number;
}

bool isInside(const fs::path& path, const fs::path& root) {
    // Component-wise prefix test: with root /sys, /sys/devices/x is inside, while /sysfs is not,
    // since "sysfs" and "sys" differ as whole components.
    return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

// Follows the tty's device link up to the USB device folder, the first one holding idVendor.
std::optional<fs::path> usbDeviceFolder(const fs::path& root, const fs::path& ttyEntry) {
    std::error_code error;
    fs::path folder = fs::canonical(ttyEntry / "device", error);
    if (error) return std::nullopt;
    // Each parent step shortens the path, so the climb ends at the root. A link resolving outside
    // the root gives nothing at once.
    while (isInside(folder, root) && folder != root) {
        if (fs::exists(folder / "idVendor", error)) return folder;
        folder = folder.parent_path();
    }
    return std::nullopt;
}

// A sysfs string attribute: up to the first NUL, its trailing newline dropped, at most limit characters.
std::optional<std::string> readAttribute(const fs::path& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    // Without a NUL, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (text.size() > limit) text.resize(limit);
    return text;
}

} // namespace

SerialDevice namedSerialDevice(const std::string& devicePath, const std::string& sysfsRoot,
                               const std::string& fallbackDescription) {
    std::error_code error;
    // On failure canonical returns an empty path, which the USB lookup below takes as no sysfs.
    const fs::path root = fs::canonical(sysfsRoot, error);
    // Listed even when it does not exist (yet): the open then says so.
    SerialDevice device;
    device.devicePath = devicePath;
    const fs::path resolved = fs::canonical(devicePath, error);
    // A link such as a by-id name resolves to its target, so ttyName becomes for example ttyUSB0;
    // a missing path keeps its own file name.
    device.ttyName = (error ? fs::path(devicePath) : resolved).filename().string();
    const auto usbFolder =
        root.empty() ? std::nullopt : usbDeviceFolder(root, root / "class" / "tty" / device.ttyName);
    const auto product =
        usbFolder ? readAttribute(*usbFolder / "product", serialDescriptionChars) : std::nullopt;
    if (product && !product->empty()) {
        device.description = *product;
        device.serial = readAttribute(*usbFolder / "serial", serialNumberChars).value_or("");
    } else {
        device.description = fallbackDescription;
        // For example, "/dev/pts/3" becomes its own serial; longer paths are cut to 16 characters.
        device.serial = devicePath.substr(0, serialNumberChars);
    }
    return device;
}

std::vector<SerialDevice> listUsbSerialDevices(const std::string& sysfsRoot, const std::string& devRoot) {
    std::error_code error;
    const fs::path root = fs::canonical(sysfsRoot, error);
    if (error) return {};

    std::vector<std::pair<unsigned long, SerialDevice>> found;
    // An unreadable folder sets error and yields no entries, so the result is empty.
    for (const auto& entry : fs::directory_iterator(root / "class" / "tty", error)) {
        const std::string ttyName = entry.path().filename().string();
        const auto number = ttyNumber(ttyName);
        if (!number) continue;
        const auto usbFolder = usbDeviceFolder(root, entry.path());
        if (!usbFolder) continue;
        // Without a product string it cannot be the converter, and the search would wait for it.
        const auto product = readAttribute(*usbFolder / "product", serialDescriptionChars);
        if (!product || product->empty()) continue;
        SerialDevice device;
        device.ttyName = ttyName;
        device.devicePath = (fs::path(devRoot) / ttyName).string();
        device.description = *product;
        device.serial = readAttribute(*usbFolder / "serial", serialNumberChars).value_or("");
        found.emplace_back(*number, std::move(device));
    }
    // Numeric order puts ttyUSB2 before ttyUSB10, which name order would reverse; directory order
    // itself is unspecified.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<SerialDevice> devices;
    for (auto& [number, device] : found)
        devices.push_back(std::move(device));
    return devices;
}

} // namespace kolvex
