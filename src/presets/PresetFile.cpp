/*
 * Writes, reads and reports on preset files. presetFileBytes lays out a header record and one
 * record per grid cell, and every record repeats the length byte, the layout's version text and
 * the header fields. applyPresetFile checks the first record's version, sets cells from the
 * records that follow, and takes the time step, on/off and PWM from the last record read.
 * openPresetFile checks that the file exists and is not too large before it reads and applies it.
 * presetOpenRefusal turns that result into the text to show.
 */
#include "presets/PresetFile.h"

#include "language/Language.h"

#include "settings/FileAccess.h"

#include <QFileInfo>

#include <algorithm>

namespace kolvex {

namespace {

// This length byte precedes the version text in each record, and applyPresetFile accepts only this
// value.
constexpr std::uint8_t versionLength = 4;
// Written for a list with no selection. On reading, setOnOff and setPwm turn any index the list
// lacks into no selection.
constexpr std::uint8_t unselected = 255;

std::uint8_t listByte(int index) {
    return index == noPresetSelection ? unselected : static_cast<std::uint8_t>(index);
}

std::string record(const PresetGrid& grid, std::uint8_t cell) {
    const PresetLayout& layout = grid.layout();
    // Bytes 9 and 10 of every record stay zero.
    std::string bytes(presetRecordSize, '\0');
    bytes[0] = static_cast<char>(versionLength);
    std::copy(layout.fileVersion.begin(), layout.fileVersion.end(), bytes.begin() + 1);
    bytes[5] = static_cast<char>(cell);
    // A time step of 300 ms is written as 255.
    bytes[6] = static_cast<char>(std::min(grid.timeAxe(), presetFileTimeAxeLimit));
    bytes[7] = static_cast<char>(listByte(grid.onOff()));
    bytes[8] = static_cast<char>(layout.hasBrightness ? listByte(grid.pwm()) : 0);
    return bytes;
}

} // namespace

std::string presetFileBytes(const PresetGrid& grid) {
    // The header record's cell byte is 0. The cell records that follow repeat the same header
    // fields with their own cell byte.
    std::string bytes = record(grid, 0);
    bytes.reserve(static_cast<std::size_t>(grid.cellCount() + 1) * presetRecordSize);
    for (int k = 1; k <= grid.cellCount(); ++k)
        bytes += record(grid, grid.cell(k) ? 1 : 0);
    return bytes;
}

PresetFileLoad applyPresetFile(std::string_view bytes, PresetGrid& grid) {
    PresetFileLoad load;
    // Trailing bytes short of a full record are ignored, so fewer than 11 bytes leaves the status
    // NoData and the grid untouched.
    const std::size_t records = bytes.size() / presetRecordSize;
    if (records == 0) return load;

    const std::string_view version = grid.layout().fileVersion;
    // Only the first record's version is checked. Later records are read for their cell byte,
    // whatever their own version field holds.
    if (static_cast<std::uint8_t>(bytes[0]) != versionLength || bytes.substr(1, version.size()) != version) {
        load.status = PresetFileStatus::WrongVersion;
        return load;
    }

    load.status = PresetFileStatus::Loaded;
    std::size_t last = 0;
    // Stops at the grid's cell count or at the last whole record, whichever comes first. A file
    // with only the header sets no cells, leaves last at 0 and takes its values from the header
    // itself.
    for (std::size_t r = 1; r < records && load.cellsRead < grid.cellCount(); ++r) {
        grid.setCell(load.cellsRead + 1, bytes[r * presetRecordSize + 5] != 0);
        ++load.cellsRead;
        last = r;
    }
    // Every record carries the header fields, so the last one read supplies them. For example, 5
    // records on a 3-cell grid read records 1 to 3 and take the values from record 3, at offset
    // 33.
    const std::string_view header = bytes.substr(last * presetRecordSize, presetRecordSize);
    // The unsigned byte passes through setTimeAxe, which clamps it and steps it to the layout's
    // range.
    grid.setTimeAxe(static_cast<std::uint8_t>(header[6]));
    grid.setOnOff(static_cast<std::uint8_t>(header[7]));
    if (grid.layout().hasBrightness) grid.setPwm(static_cast<std::uint8_t>(header[8]));
    return load;
}

QString presetFileName(const QString& chosen, Generation generation) {
    const std::string_view extension = presetLayout(generation).fileExtension;
    const QString suffix = QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
    // A name holding the extension text anywhere, even before another suffix, is left as it is.
    return chosen.contains(suffix) ? chosen : chosen + suffix;
}

QString fileNameWithoutPath(const QString& path) {
    const qsizetype separator =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}

std::string overwriteQuestion(const QString& path) {
    return replaceQuestion(path);
}

std::string fileHoldsNoDataText(const QString& path) {
    return messageText(QT_TRANSLATE_NOOP("Messages", "Otevíraný soubor \"%1\" neobsahuje žádná data !!!"),
                       {path});
}

std::string fileWrongVersionText(const QString& path) {
    return messageText(
        QT_TRANSLATE_NOOP("Messages", "Neplatná verze souboru \"%1\" !!!\r\rSoubor se nepodařilo otevřít !"),
        {fileNameWithoutPath(path)});
}

std::string fileTooLargeText(const QString& path) {
    return messageText(
        QT_TRANSLATE_NOOP("Messages",
                          "Otevíraný soubor \"%1\" je příliš velký, nejde o soubor předvoleb !!!"),
        {path});
}

std::string presetOpenRefusal(const QString& path, const PresetFileOpen& open) {
    if (open.notFound) return fileNotFoundText(path);
    // A FileResult that tests false carries the reason, which is passed on into the text.
    if (!open.read) return fileUnreadableText(path, open.read);
    switch (open.load.status) {
    case PresetFileStatus::Loaded:
        return {};
    case PresetFileStatus::NoData:
        return fileHoldsNoDataText(path);
    case PresetFileStatus::TooLarge:
        return fileTooLargeText(path);
    case PresetFileStatus::WrongVersion:
        return fileWrongVersionText(path);
    }
    // Reached only with a status value outside the listed enumerators.
    return {};
}

std::string timeAxeTooLongQuestion(int timeAxe) {
    return messageText(QT_TRANSLATE_NOOP("Messages",
                                         "Časová osa %1 ms se do souboru předvoleb nevejde (nejvýše "
                                         "%2 ms).\r\rSoubor uloží časovou osu %2 ms. Přesto uložit ?"),
                       {QString::number(timeAxe), QString::number(presetFileTimeAxeLimit)});
}

PresetFileOpen openPresetFile(const QString& path, PresetGrid& grid) {
    PresetFileOpen open;
    const QFileInfo info(path);
    if (!info.exists()) {
        open.notFound = true;
        return open;
    }
    // The size is first checked from the file's metadata, and readBoundedFile is still given the
    // same limit.
    if (info.isFile() && info.size() > presetFileSizeLimit) {
        open.load.status = PresetFileStatus::TooLarge;
        return open;
    }
    QByteArray content;
    open.read = readBoundedFile(path, presetFileSizeLimit, content);
    if (!open.read) return open;
    open.load = applyPresetFile(
        std::string_view(content.constData(), static_cast<std::size_t>(content.size())), grid);
    return open;
}

FileResult savePresetFile(const QString& path, const PresetGrid& grid) {
    const std::string bytes = presetFileBytes(grid);
    return replaceFile(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

} // namespace kolvex
