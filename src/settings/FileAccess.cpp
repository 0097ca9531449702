#include "settings/FileAccess.h"

#include "language/Language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>

namespace kolvex {

namespace {

QString reason(const char* sourceText) {
    return translate("Messages", sourceText);
}

QString reason(const char* sourceText, qint64 number) {
    return translate("Messages", sourceText).arg(number);
}

} // namespace

FileResult fileFailure(const QString& path, const QString& what) {
    return FileResult{false, QDir::toNativeSeparators(path).toStdString() + ": " + what.toStdString(),
                      what.toStdString()};
}

FileResult readBoundedFile(const QString& path, qint64 maxBytes, QByteArray& content) {
    content.clear();
    const QFileInfo info(path); // behind symbolic links
    if (!info.exists()) return fileFailure(path, reason(QT_TRANSLATE_NOOP("Messages", "soubor neexistuje")));
    if (info.isDir()) return fileFailure(path, reason(QT_TRANSLATE_NOOP("Messages", "je složka, ne soubor")));
    if (!info.isFile())
        return fileFailure(path, reason(QT_TRANSLATE_NOOP("Messages", "není obyčejný soubor")));
    if (info.size() > maxBytes)
        return fileFailure(
            path, reason(QT_TRANSLATE_NOOP("Messages",
                                           "má víc než %1 bajtů, na tento druh souboru je příliš velký"),
                         maxBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fileFailure(path, file.errorString());
    // As much as the file holds and one byte more: a buffer of the bound's size would be allocated and
    // freed at every read (1 MB for a settings file of a few hundred bytes).
    const qint64 expected = std::min(maxBytes, file.size());
    content = file.read(expected + 1);
    // A file that grew since it was looked at is read on, still no further than the bound.
    if (content.size() > expected && file.error() == QFileDevice::NoError)
        content += file.read(maxBytes + 1 - content.size());
    if (file.error() != QFileDevice::NoError) {
        content.clear();
        return fileFailure(path, file.errorString());
    }
    if (content.size() > maxBytes) {
        content.clear();
        return fileFailure(
            path, reason(QT_TRANSLATE_NOOP("Messages",
                                           "má víc než %1 bajtů, na tento druh souboru je příliš velký"),
                         maxBytes));
    }
    return {};
}

FileResult checkFolderWritable(const QString& path) {
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return fileFailure(path, reason(QT_TRANSLATE_NOOP("Messages", "jeho složka neexistuje")));
    // Rights alone do not tell (root passes them, a read-only mount refuses everyone): a file is made
    // there and removed.
    QTemporaryFile probe(QDir(folder.absoluteFilePath()).filePath(QStringLiteral(".kolvex-probe-XXXXXX")));
    if (!probe.open())
        return fileFailure(path, reason(QT_TRANSLATE_NOOP("Messages", "do jeho složky nelze zapisovat")));
    return {};
}

FileResult checkReplaceable(const QString& path) {
    if (FileResult folder = checkFolderWritable(path); !folder) return folder;
    const QFileInfo info(path);
    if (!info.exists()) return {};
    if (info.isDir()) return fileFailure(path, reason(QT_TRANSLATE_NOOP("Messages", "je složka, ne soubor")));
    if (!info.isFile())
        return fileFailure(path, reason(QT_TRANSLATE_NOOP("Messages", "není obyčejný soubor")));
    if (!info.permissions().testFlag(QFileDevice::WriteOwner) || !info.isWritable())
        return fileFailure(path, reason(QT_TRANSLATE_NOOP("Messages", "soubor je jen pro čtení")));
    return {};
}

FileResult replaceFile(const QString& path, const QByteArray& content) {
    if (FileResult usable = checkReplaceable(path); !usable) return usable;
    // Unbuffered: QSaveFile (Qt 6.4) notices only errors of its own writes; one met when the buffer is
    // flushed at commit still renames the truncated file over the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fileFailure(path, file.errorString());
    if (file.write(content) != content.size() || !file.flush()) {
        QString error = file.errorString();
        if (file.error() == QFileDevice::NoError)
            error = reason(QT_TRANSLATE_NOOP("Messages", "soubor nebyl zapsán celý"));
        file.cancelWriting();
        return fileFailure(path, error);
    }
    if (!file.commit()) return fileFailure(path, file.errorString());
    return {};
}

std::string withReason(std::string_view message, const FileResult& failure) {
    std::string text(message);
    if (!failure.error.empty()) text += "\r" + failure.error;
    return text;
}

std::string fileNotFoundText(const QString& path) {
    return messageText(QT_TRANSLATE_NOOP("Messages", "Otevíraný soubor \"%1\" nebyl nenalezen !!!"), {path});
}

std::string fileUnreadableText(const QString& path, const FileResult& failure) {
    return messageText(QT_TRANSLATE_NOOP("Messages", "Otevíraný soubor \"%1\" nelze přečíst !!!\r%2"),
                       {path, QString::fromStdString(failure.reason)});
}

std::string replaceQuestion(const QString& path) {
    return messageText(
        QT_TRANSLATE_NOOP("Messages", "Soubor \"%1\" již existuje,\r\rskutečně jej chcete přepsat ?"),
        {path});
}

} // namespace kolvex
