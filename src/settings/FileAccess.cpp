#include "settings/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace kolvex {

namespace {

FileResult failure(const QString& path, const QString& what) {
    return FileResult{false, QDir::toNativeSeparators(path).toStdString() + ": " + what.toStdString()};
}

} // namespace

FileResult readBoundedFile(const QString& path, qint64 maxBytes, QByteArray& content) {
    content.clear();
    const QFileInfo info(path); // behind symbolic links
    if (!info.exists()) return failure(path, QStringLiteral("the file does not exist"));
    if (info.isDir()) return failure(path, QStringLiteral("is a folder, not a file"));
    if (!info.isFile()) return failure(path, QStringLiteral("is not a regular file"));
    if (info.size() > maxBytes)
        return failure(
            path, QStringLiteral("is larger than %1 bytes, too large for this kind of file").arg(maxBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failure(path, file.errorString());
    // As much as the file holds and one byte more: a buffer of the bound's size would be allocated and
    // freed at every read (1 MB for a settings file of a few hundred bytes).
    const qint64 expected = std::min(maxBytes, file.size());
    content = file.read(expected + 1);
    // A file that grew since it was looked at is read on, still no further than the bound.
    if (content.size() > expected && file.error() == QFileDevice::NoError)
        content += file.read(maxBytes + 1 - content.size());
    if (file.error() != QFileDevice::NoError) {
        content.clear();
        return failure(path, file.errorString());
    }
    if (content.size() > maxBytes) {
        content.clear();
        return failure(
            path, QStringLiteral("is larger than %1 bytes, too large for this kind of file").arg(maxBytes));
    }
    return {};
}

FileResult checkReplaceable(const QString& path) {
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) return failure(path, QStringLiteral("its folder does not exist"));
    if (!info.exists()) return {};
    if (info.isDir()) return failure(path, QStringLiteral("is a folder, not a file"));
    if (!info.isFile()) return failure(path, QStringLiteral("is not a regular file"));
    if (!info.permissions().testFlag(QFileDevice::WriteOwner) || !info.isWritable())
        return failure(path, QStringLiteral("the file is read-only"));
    return {};
}

FileResult replaceFile(const QString& path, const QByteArray& content) {
    if (FileResult usable = checkReplaceable(path); !usable) return usable;
    // Unbuffered: QSaveFile (Qt 6.4) notices only errors of its own writes; one met when the buffer is
    // flushed at commit still renames the truncated file over the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return failure(path, file.errorString());
    if (file.write(content) != content.size() || !file.flush()) {
        QString error = file.errorString();
        if (file.error() == QFileDevice::NoError) error = QStringLiteral("the file was not written in full");
        file.cancelWriting();
        return failure(path, error);
    }
    if (!file.commit()) return failure(path, file.errorString());
    return {};
}

std::string withReason(std::string_view message, const FileResult& failure) {
    std::string text(message);
    if (!failure.error.empty()) text += "\r" + failure.error;
    return text;
}

std::string replaceQuestion(const QString& path) {
    return "Soubor \"" + path.toStdString() + "\" již existuje,\r\rskutečně jej chcete přepsat ?";
}

} // namespace kolvex
