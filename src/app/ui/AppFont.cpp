#include "app/ui/AppFont.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace kolvex {

namespace {

// The metric-compatible Tahoma of Debian's fonts-wine, kept outside the folders the system's font
// search looks in.
constexpr const char* packagedTahoma[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                          "/usr/share/wine/fonts/tahomabd.ttf"};

QString findTahoma() {
    const QString tahoma = QStringLiteral("Tahoma");
    if (QFontDatabase::families().contains(tahoma)) return tahoma;
    QString family;
    for (const char* path : packagedTahoma) {
        if (!QFile::exists(QLatin1String(path))) continue;
        const QStringList families =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(QLatin1String(path)));
        if (family.isEmpty() && families.contains(tahoma)) family = tahoma;
    }
    return family;
}

} // namespace

void useFontWithDiacritics(QApplication& app) {
    QString family = findTahoma();
    if (family.isEmpty()) {
        family = QStringLiteral("DejaVu Sans");
        if (!QFontDatabase::families().contains(family)) return;
    }
    QFont font(family);
    font.setPixelSize(11); // 8 points at the 96 dots per inch the positions were laid out for
    app.setFont(font);
}

} // namespace kolvex
