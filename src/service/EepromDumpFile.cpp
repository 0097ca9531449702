/*
 * Converts an EepromTable to and from the dump file format, where each of the 256 addresses is a
 * 3-byte record: a character count followed by two characters. Loading checks the file's size
 * against the expected record layout before any byte reaches the table, so a refused file leaves
 * nothing half-filled. Saving serializes the table with dumpContent and hands the whole buffer to
 * replaceFile. dumpBytes is a separate path that turns cell texts into byte values; it stops at
 * the first cell that is neither empty nor two hex digits.
 */
#include "service/EepromDumpFile.h"

#include "language/Language.h"
#include "link/Protocol.h"
#include "settings/FileAccess.h"

#include <QFile>
#include <QFileInfo>

namespace kolvex {

namespace {

// Used when the file has fewer than 3 bytes, too short to hold even one record.
std::string noDataText(const std::string& path) {
    return messageText(QT_TRANSLATE_NOOP("Messages", "Otevíraný soubor \"%1\" neobsahuje žádná data !!!"),
                       {QString::fromStdString(path)});
}

QString qPath(const std::string& path) {
    return QString::fromStdString(path);
}

// Printable ASCII as it is, anything else as \xHH, so that the refusal shows what the cell holds.
std::string visibleText(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // For example, a tab character comes out as \x09 and "4A" stays as it is.
        shown += byte >= 0x20 && byte < 0x7F ? std::string(1, c) : "\\x" + hexPair(byte);
    }
    return shown;
}

// Used both when the file on disk is over the size limit and when the read content falls short of
// the 768 bytes.
std::string wrongSizeText(const std::string& path, qint64 size) {
    return messageText(QT_TRANSLATE_NOOP("Messages",
                                         "Otevíraný soubor \"%1\" má %2 bajtů, soubor EEPROM má 768 "
                                         "bajtů (256 záznamů po 3 bajtech); data nebyla načtena !!!"),
                       {qPath(path), QString::number(size)});
}

} // namespace

std::string dumpExtension(Generation generation) {
    return ".e" + std::string(nameSuffix(generation));
}

std::string dumpFilter(Generation generation) {
    return messageText(QT_TRANSLATE_NOOP("Messages", "EEPROM data (*%1)"),
                       {QString::fromStdString(dumpExtension(generation))});
}

std::string dumpFileName(std::string_view chosen, Generation generation) {
    const std::string extension = dumpExtension(generation);
    std::string name(chosen);
    // The extension is searched for anywhere in the name, not only at its end. So "data" becomes
    // "data.e40", while "data.e40" and "data.e40.bak" both stay unchanged.
    if (name.find(extension) == std::string::npos) name += extension;
    return name;
}

// Record a sits at offset 3·a. A cell "A" is written as 01 'A' 00, and an empty cell as 00 00 00.
// The count never exceeds 2, because setCell keeps at most two characters.
std::string dumpContent(const EepromTable& table) {
    std::string content;
    content.reserve(dumpFileSize);
    for (int a = 0; a < EepromTable::size; ++a) {
        const std::string& text = table.cell(a);
        content += static_cast<char>(text.size());
        content += text.size() > 0 ? text[0] : '\0';
        content += text.size() > 1 ? text[1] : '\0';
    }
    return content;
}

DumpLoad loadEepromDump(const std::string& path) {
    DumpLoad result;
    const QString name = qPath(path);
    const QFileInfo info(name);
    if (!info.exists()) {
        result.error = fileNotFoundText(name);
        return result;
    }
    // The size is judged before a byte is read: a huge file never half-fills the table.
    if (info.isFile() && info.size() > dumpFileSizeLimit) {
        result.error = wrongSizeText(path, info.size());
        return result;
    }
    QByteArray content;
    if (const FileResult read = readBoundedFile(name, dumpFileSizeLimit, content); !read) {
        result.error = fileUnreadableText(name, read);
        return result;
    }
    // A file of 0..2 bytes is reported as holding no data. A file of 3..767 bytes falls to the
    // size check below. A file of 768 bytes up to the limit is accepted, and only its first 256
    // records are used.
    if (content.size() < static_cast<qsizetype>(dumpRecordSize)) {
        result.error = noDataText(path);
        return result;
    }
    if (content.size() < static_cast<qsizetype>(dumpFileSize)) {
        result.error = wrongSizeText(path, content.size());
        return result;
    }
    EepromTable table;
    for (int a = 0; a < EepromTable::size; ++a) {
        // Record a starts at byte 3·a, so address 255 reads bytes 765..767.
        const char* record = content.constData() + a * static_cast<int>(dumpRecordSize);
        const auto count = static_cast<unsigned char>(record[0]);
        // A count above 2 cannot be more than the two characters a record has.
        table.setCell(a, std::string_view(record + 1, count < 2 ? count : 2));
    }
    result.table = table;
    return result;
}

// Empty cells are skipped and leave their entry in bytes untouched. The first bad cell ends the
// scan.
DumpBytes dumpBytes(const EepromTable& table) {
    DumpBytes result;
    for (int a = 0; a < EepromTable::size; ++a) {
        const std::string& text = table.cell(a);
        if (text.empty()) continue;
        const int high = text.size() == 2 ? HexDigitValue(text[0]) : -1;
        const int low = text.size() == 2 ? HexDigitValue(text[1]) : -1;
        if (high < 0 || low < 0) {
            // The record number counts from 1, while the address in the message is the 0-based
            // address in hex. For example, "G1" at address 16 is reported as record 17, address
            // "10".
            result.badRecord = a + 1;
            result.error = messageText(
                QT_TRANSLATE_NOOP("Messages", "záznam %1 (adresa %2) obsahuje \"%3\", ne dvě šestnáctkové "
                                              "číslice ani prázdnou buňku"),
                {QString::number(a + 1), QString::fromStdString(hexPair(static_cast<unsigned>(a))),
                 QString::fromStdString(visibleText(text))});
            return result;
        }
        result.bytes[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return result;
}

std::string saveEepromDump(const std::string& path, const EepromTable& table) {
    const std::string content = dumpContent(table);
    // Atomic: a failed save leaves what was there, and the message names the file and the reason.
    const FileResult saved =
        replaceFile(qPath(path), QByteArray(content.data(), static_cast<qsizetype>(content.size())));
    // An empty string means success. On failure the caller gets the save-failed text with
    // replaceFile's reason attached.
    return saved ? std::string() : withReason(messageText(dumpSaveFailedText), saved);
}

} // namespace kolvex
