#include "service/FirmwareImage.h"

#include <QFile>
#include <QFileInfo>

namespace kolvex {

std::array<std::uint8_t, FirmwareImage::blockSize> FirmwareImage::block(std::size_t k) const {
    std::array<std::uint8_t, blockSize> data{};
    for (std::size_t i = 0; i < blockSize; ++i)
        data[i] = at(k * blockSize + i);
    return data;
}

std::string FirmwareImage::version() const {
    const std::size_t length = firmwareSignature.size();
    for (std::size_t start = 0; start <= bytes_.size(); ++start) {
        bool match = true;
        for (std::size_t i = 0; i < length && match; ++i)
            match = at(start + i) == static_cast<std::uint8_t>(firmwareSignature[i]);
        if (!match) continue;
        std::string text;
        for (std::size_t i = 0; i < 3; ++i)
            text += static_cast<char>(at(start + length + i));
        return text;
    }
    return {};
}

FirmwareLoad loadFirmwareFile(const std::string& path) {
    FirmwareLoad result;
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    QFile file(name);
    if (!info.exists()) {
        result.problem = "does not exist";
        return result;
    }
    if (info.isDir()) {
        result.problem = "is a folder";
        return result;
    }
    if (!info.isFile()) {
        result.problem = "is not a regular file";
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = "cannot be read: " + file.errorString().toStdString();
        return result;
    }
    const qint64 size = file.size();
    if (size <= 0) {
        result.problem = "is empty";
        return result;
    }
    if (size > static_cast<qint64>(FirmwareImage::maximumSize)) {
        result.problem = "has " + std::to_string(size) + " bytes, more than the module's image buffer of " +
                         std::to_string(FirmwareImage::maximumSize);
        return result;
    }
    const QByteArray content = file.read(static_cast<qint64>(FirmwareImage::maximumSize) + 1);
    // A file that changed size since it was measured is not the file that was checked.
    if (content.size() != size) {
        result.problem = "changed while it was read";
        return result;
    }
    result.image = FirmwareImage(std::vector<std::uint8_t>(content.begin(), content.end()));
    result.version = result.image.version();
    if (result.version.empty()) result.problem = "holds no " + std::string(firmwareSignature) + " signature";
    return result;
}

} // namespace kolvex
