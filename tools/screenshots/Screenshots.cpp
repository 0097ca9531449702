#include "Screenshots.h"

#include "app/ui/MainForm.h"
#include "app/ui/WireLogForm.h"
#include "examples/ui/LightingExamples.h"
#include "examples/ui/TView30Form.h"
#include "examples/ui/TView40Form.h"
#include "pagekit/ui/PageWidgets.h"
#include "simulation/ui/PlaybackDriver.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QMainWindow>
#include <QPixmap>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

namespace kolvex {

namespace {

// "Program č.0" -> "program-c-0": plain ASCII file names.
QString fileStem(const QString& text) {
    QString ascii;
    for (const QChar ch : text.normalized(QString::NormalizationForm_D))
        if (ch.unicode() < 128) ascii += ch.toLower();
    ascii.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    return ascii.remove(QRegularExpression(QStringLiteral("^-|-$")));
}

// The Czech caption a page's tab was made from, so that the file names are the same in every
// language; the version tabs are names and read the same anyway.
QString sourceCaption(const QString& shown) {
    static const char* const captions[] = {"O programu", "Konfigurace", "Program č.0", "Servis", "Firmware"};
    for (const char* caption : captions)
        if (QCoreApplication::translate("kolvex::TMainForm", caption) == shown)
            return QString::fromUtf8(caption);
    return shown;
}

bool shoot(QMainWindow& window, const QDir& dir, const QString& name) {
    QCoreApplication::processEvents();
    return window.grab().save(dir.filePath(name + QStringLiteral(".png")), "PNG");
}

// Until a preset page plays a grid of its own, the example windows are shown playing this one:
// the outputs in turn, half of them lit at any time.
const GridPlaybackSource& samplePreset(Generation generation) {
    static const auto make = [](Generation g) {
        GridPlaybackSource source;
        const int outputs = playbackOutputs(g);
        for (int c = 0; c < playbackColumns; ++c) {
            std::uint8_t bits = 0;
            for (int r = 0; r < outputs; ++r)
                if ((c + r) % 4 < 2) bits |= static_cast<std::uint8_t>(1u << r);
            source.setColumn(c, bits);
        }
        return source;
    };
    static const GridPlaybackSource v30 = make(Generation::V30), v40 = make(Generation::V40);
    return generation == Generation::V30 ? v30 : v40;
}

// Both example windows during the playback.
int shootExamples(QMainWindow& window, const QDir& dir) {
    auto* playback = window.findChild<PlaybackDriver*>();
    auto* examples = window.findChild<LightingExamples*>();
    if (!playback || !examples) return 0;
    int saved = 0;
    const std::pair<Generation, QWidget*> views[] = {{Generation::V30, examples->View30Form()},
                                                     {Generation::V40, examples->View40Form()}};
    for (const auto& [generation, view] : views) {
        if (!view) return -1;
        if (!playback->source(generation)) playback->setSource(generation, &samplePreset(generation));
        view->show();
        // On to a column that lights something, if the grid has one.
        for (int tick = 0; tick < playbackColumns; ++tick) {
            generation == Generation::V30 ? playback->Timer30Timer() : playback->Timer40Timer();
            if (playback->source(generation)->columnBits(playback->column(generation)) != 0) break;
        }
        QCoreApplication::processEvents();
        const bool ok = view->grab().save(dir.filePath(QStringLiteral("examples-v") +
                                                       QLatin1String(nameSuffix(generation).data(), 2) +
                                                       QStringLiteral(".png")),
                                          "PNG");
        view->hide();
        if (!ok) return -1;
        ++saved;
    }
    return saved;
}

// Presses an operation's button and waits for the operation to end.
bool runOperation(TMainForm& form, const QString& button) {
    auto* target = form.findChild<QAbstractButton*>(button);
    if (!target || !target->isEnabled()) return false;
    QEventLoop loop;
    QObject::connect(&form, &TMainForm::operationFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    target->click();
    loop.exec();
    return true;
}

// The wire log after a configuration read and after a read the module refuses (another generation's
// page). The window's boxes must not wait for a click here.
int shootWireLog(QMainWindow& window, const QDir& dir) {
    auto* form = qobject_cast<TMainForm*>(&window);
    if (!form) return 0;
    if (!runOperation(*form, QStringLiteral("btnAutodetekce40"))) return 0;
    const auto module = generationFromHardware(form->wireRecorder().lastVersions().first);
    if (!module) return 0;
    const Generation other = *module == Generation::V30 ? Generation::V40 : Generation::V30;
    TWireLogForm* log = form->btnWireLogClick();
    int saved = 0;
    const std::pair<Generation, const char*> reads[] = {{*module, "log-1-config-read"},
                                                        {other, "log-2-failed-read"}};
    for (const auto& [generation, name] : reads) {
        if (!runOperation(*form, suffixed("btnREADCFG", generation))) return -1;
        log->refresh();
        QCoreApplication::processEvents();
        if (!log->grab().save(dir.filePath(QLatin1String(name) + QStringLiteral(".png")), "PNG")) return -1;
        ++saved;
    }
    log->close();
    return saved;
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
        const QString pageName =
            QString::number(page + 1) + u'-' + fileStem(sourceCaption(choose->tabText(page)));
        auto* inner = choose->widget(page)->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (!inner) {
            if (!shoot(window, dir, pageName)) return -1;
            ++saved;
            continue;
        }
        for (int sub = 0; sub < inner->count(); ++sub) {
            if (!inner->isTabVisible(sub)) continue;
            inner->setCurrentIndex(sub);
            if (!shoot(window, dir,
                       pageName + u'-' + QString::number(sub + 1) + u'-' +
                           fileStem(sourceCaption(inner->tabText(sub)))))
                return -1;
            ++saved;
        }
    }
    const int examples = shootExamples(window, dir);
    if (examples < 0) return -1;
    const int log = shootWireLog(window, dir);
    return log < 0 ? -1 : saved + examples + log;
}

} // namespace kolvex
