/*
 * Reads "About/Url" from the ini file beside the executable; a missing file or key, or a
 * whitespace-only value, falls back to defaultMakerUrl.
 */
#include "app/MakerUrl.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace kolvex {

QString makerUrl() {
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("rc_kolvex_konfigurator.ini"));
    const QSettings settings(path, QSettings::IniFormat);
    const QString url = settings.value(QStringLiteral("About/Url")).toString().trimmed();
    return url.isEmpty() ? QString::fromLatin1(defaultMakerUrl) : url;
}

} // namespace kolvex
