// kolvex-soak MINUTES [SEED]: the window as `kolvex-konfigurator --demo 4.0/2.5 tublek` starts it, on
// the real clock, driving its own operations in a loop for MINUTES (see SoakRun.h). Run by
// scripts/soak; never installed.
#include "SoakRun.h"

#include "app/CommandLine.h"
#include "app/ui/WindowSession.h"
#include "language/Language.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <optional>

using namespace kolvex;

namespace {

constexpr int usageError = 64;

// MINUTES [SEED], before any of the toolkit's options (-platform ...).
std::optional<SoakSettings> settingsFrom(int argc, char* argv[]) {
    SoakSettings settings;
    bool ok = argc > 1;
    if (ok) settings.minutes = QString::fromLocal8Bit(argv[1]).toInt(&ok);
    if (ok && argc > 2 && argv[2][0] != '-') settings.seed = QString::fromLocal8Bit(argv[2]).toUInt(&ok);
    if (!ok || settings.minutes < 1 || settings.minutes > 24 * 60) return std::nullopt;
    return settings;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::optional<SoakSettings> settings = settingsFrom(argc, argv);
    if (!settings) {
        std::fprintf(stderr, "usage: kolvex-soak MINUTES [SEED]   (MINUTES 1 to 1440)\n");
        return usageError;
    }
    // The window's language, as the environment chooses it for the window itself.
    QStringList noArguments;
    const LanguageChoice language =
        chooseLanguage(noArguments, qEnvironmentVariable("KOLVEX_LANG"), QLocale::system().uiLanguages());
    const QString languageNote = useLanguage(language.language);
    if (!languageNote.isEmpty()) std::fprintf(stderr, "kolvex-soak: %s\n", qPrintable(languageNote));
    if (!language.badSetting.isEmpty()) {
        std::fprintf(stderr, "kolvex-soak: %s\n", qPrintable(languageError(language)));
        return usageError;
    }

    QApplication app(argc, argv);
    setUpWindowApplication(app);

    SoakPrompter boxes;
    WindowSession session(parseStartOptions({"--demo", "4.0/2.5", "tublek"}), &boxes);
    SoakRun soak(session.window(), *session.demo(), session.clock(), boxes, *settings, stdout);
    session.show();
    // The loop takes the events itself, as exec() would: run from inside an event's handling, its
    // waits would be nested in that event's dispatch, where timers and posted events wake it late.
    return soak.run();
}
