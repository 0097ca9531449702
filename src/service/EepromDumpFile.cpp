#include "service/EepromDumpFile.h"

#include "language/Language.h"
#include "settings/FileAccess.h"

#include <QFile>
#include <QFileInfo>

namespace kolvex {

namespace {

std::string noDataText(const std::string& path) {
    return messageText(QT_TRANSLATE_NOOP("Messages", "Otevíraný soubor \"%1\" neobsahuje žádná data !!!"),
                       {QString::fromStdString(path)});
}

QString qPath(const std::string& path) {
    return QString::fromStdString(path);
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
    if (name.find(extension) == std::string::npos) name += extension;
    return name;
}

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
    const QFileInfo info(qPath(path));
    QFile file(qPath(path));
    // The size is judged before a byte is read: a huge or odd file never half-fills the table.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly) || file.size() == 0) {
        result.error = noDataText(path);
        return result;
    }
    if (file.size() < static_cast<qint64>(dumpRecordSize)) {
        result.error = noDataText(path);
        return result;
    }
    if (file.size() < static_cast<qint64>(dumpFileSize) || file.size() > dumpFileSizeLimit) {
        result.error = messageText(
            QT_TRANSLATE_NOOP("Messages", "Otevíraný soubor \"%1\" má %2 bajtů, soubor EEPROM má 768 "
                                          "bajtů (256 záznamů po 3 bajtech); data nebyla načtena !!!"),
            {qPath(path), QString::number(file.size())});
        return result;
    }
    const QByteArray content = file.read(static_cast<qint64>(dumpFileSize));
    if (content.size() != static_cast<qsizetype>(dumpFileSize)) {
        result.error = noDataText(path);
        return result;
    }
    EepromTable table;
    for (int a = 0; a < EepromTable::size; ++a) {
        const char* record = content.constData() + a * static_cast<int>(dumpRecordSize);
        const auto count = static_cast<unsigned char>(record[0]);
        // A count above 2 cannot be more than the two characters a record has.
        table.setCell(a, std::string_view(record + 1, count < 2 ? count : 2));
    }
    result.table = table;
    return result;
}

std::string saveEepromDump(const std::string& path, const EepromTable& table) {
    const std::string content = dumpContent(table);
    // Atomic: a failed save leaves what was there, and the message names the file and the reason.
    const FileResult saved =
        replaceFile(qPath(path), QByteArray(content.data(), static_cast<qsizetype>(content.size())));
    return saved ? std::string() : withReason(messageText(dumpSaveFailedText), saved);
}

} // namespace kolvex
