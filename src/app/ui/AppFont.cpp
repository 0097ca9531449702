#include "app/ui/AppFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace kolvex {

void useFontWithDiacritics(QApplication& app) {
    const QString family = QStringLiteral("DejaVu Sans");
    if (!QFontDatabase::families().contains(family)) return;
    QFont font(family);
    font.setPointSize(8);
    app.setFont(font);
}

} // namespace kolvex
