/*
 * Loads a firmware file into memory and reads it back as fixed 128-byte blocks, padding past the
 * end of the file with 0x1A. loadFirmwareFile checks the path step by step (exists, not a folder,
 * regular file, opens, non-empty, within maximumSize) and returns the first failure as a short
 * reason. A file whose read length differs from its measured size is refused. A file that loads
 * but lacks the signature still keeps its image, but with an empty version, so valid() is false.
 */
#include "service/FirmwareImage.h"

#include "language/Language.h"

#include <QFile>
#include <QFileInfo>

namespace kolvex {

std::array<std::uint8_t, FirmwareImage::blockSize> FirmwareImage::block(std::size_t k) const {
    // For example, with a 300-byte file, block 2 holds bytes 256..299 followed by 84 padding
    // bytes.
    std::array<std::uint8_t, blockSize> data{};
    for (std::size_t i = 0; i < blockSize; ++i)
        data[i] = at(k * blockSize + i);
    return data;
}

std::string FirmwareImage::version() const {
    const std::size_t length = firmwareSignature.size();
    // This is a plain scan from every start position. at() returns padding beyond the end, so a
    // signature near the end can take its three version characters from the padding.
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
        result.problem = messageText(QT_TRANSLATE_NOOP("Messages", "neexistuje"));
        return result;
    }
    if (info.isDir()) {
        result.problem = messageText(QT_TRANSLATE_NOOP("Messages", "je složka"));
        return result;
    }
    if (!info.isFile()) {
        result.problem = messageText(QT_TRANSLATE_NOOP("Messages", "není obyčejný soubor"));
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem =
            messageText(QT_TRANSLATE_NOOP("Messages", "nelze přečíst: %1"), {file.errorString()});
        return result;
    }
    const qint64 size = file.size();
    if (size <= 0) {
        result.problem = messageText(QT_TRANSLATE_NOOP("Messages", "je prázdný"));
        return result;
    }
    if (size > static_cast<qint64>(FirmwareImage::maximumSize)) {
        result.problem = messageText(
            QT_TRANSLATE_NOOP("Messages", "má %1 bajtů, víc než pojme paměť modulu pro obraz (%2)"),
            {QString::number(size), QString::number(FirmwareImage::maximumSize)});
        return result;
    }
    // Asking for one byte more than the maximum lets a file that grew after being measured show up
    // as a size mismatch.
    const QByteArray content = file.read(static_cast<qint64>(FirmwareImage::maximumSize) + 1);
    // A file that changed size since it was measured is not the file that was checked.
    if (content.size() != size) {
        result.problem = messageText(QT_TRANSLATE_NOOP("Messages", "se během čtení změnil"));
        return result;
    }
    result.image = FirmwareImage(std::vector<std::uint8_t>(content.begin(), content.end()));
    result.version = result.image.version();
    // The image and the empty version are kept, so the caller sees valid() as false along with the
    // reason.
    if (result.version.empty())
        result.problem = messageText(QT_TRANSLATE_NOOP("Messages", "neobsahuje podpis %1"),
                                     {QString::fromLatin1(firmwareSignature.data(),
                                                          static_cast<qsizetype>(firmwareSignature.size()))});
    return result;
}

} // namespace kolvex
