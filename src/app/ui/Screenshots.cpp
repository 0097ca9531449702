/*
 * Saves one PNG of the whole main window for each tab of pcChoose. Where a tab holds a direct
 * child tab widget, it instead saves one for each visible inner tab. File names join the 1-based
 * tab positions with ASCII stems of the tab texts, for example "2-1-program-c-0". A missing
 * folder, a missing pcChoose or the first failed save returns -1; otherwise the count of saved
 * pictures is returned.
 */
#include "app/ui/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QPixmap>
#include <QRegularExpression>
#include <QTabWidget>

namespace kolvex {

namespace {

// "Program č.0" -> "program-c-0": plain ASCII file names.
QString fileStem(const QString& text) {
    QString ascii;
    // NFD splits a letter such as č into c plus a combining mark, and the below-128 test drops the
    // mark.
    for (const QChar ch : text.normalized(QString::NormalizationForm_D))
        if (ch.unicode() < 128) ascii += ch.toLower();
    ascii.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    // Trims a dash left at either end, for example by a trailing symbol.
    return ascii.remove(QRegularExpression(QStringLiteral("^-|-$")));
}

bool shoot(QMainWindow& window, const QDir& dir, const QString& name) {
    // Lets the newly chosen tab lay out and paint before the grab.
    QCoreApplication::processEvents();
    return window.grab().save(dir.filePath(name + QStringLiteral(".png")), "PNG");
}

} // namespace

int saveScreenshots(QMainWindow& window, const QString& dirPath) {
    QDir dir(dirPath);
    if (!dir.mkpath(QStringLiteral("."))) return -1;
    auto* choose = window.findChild<QTabWidget*>(QStringLiteral("pcChoose"));
    if (!choose) return -1;
    int saved = 0;
    for (int page = 0; page < choose->count(); ++page) {
        choose->setCurrentIndex(page);
        const QString pageName = QString::number(page + 1) + u'-' + fileStem(choose->tabText(page));
        auto* inner = choose->widget(page)->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (!inner) {
            if (!shoot(window, dir, pageName)) return -1;
            ++saved;
            continue;
        }
        for (int sub = 0; sub < inner->count(); ++sub) {
            // Hidden tabs are skipped but keep their numbers, so names follow the tab positions.
            if (!inner->isTabVisible(sub)) continue;
            inner->setCurrentIndex(sub);
            if (!shoot(window, dir,
                       pageName + u'-' + QString::number(sub + 1) + u'-' + fileStem(inner->tabText(sub))))
                return -1;
            ++saved;
        }
    }
    return saved;
}

} // namespace kolvex
