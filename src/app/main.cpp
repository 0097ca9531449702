#include "app/CommandLine.h"
#include "app/ui/WindowSession.h"
#include "language/Language.h"
#include "link/Interruption.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

using namespace kolvex;

namespace {

constexpr int usageError = 64;

int usageFailure(const QString& error) {
    std::fprintf(stderr, "kolvex-konfigurator: %s\n%s", qPrintable(error), qPrintable(startUsageLine()));
    return usageError;
}

} // namespace

int main(int argc, char* argv[]) {
    // A malformed option is refused before the application starts, so that it needs no display.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    // The language first: every later text, a usage error included, speaks it.
    const QString languageVariable = qEnvironmentVariable("KOLVEX_LANG");
    const LanguageChoice language =
        chooseLanguage(rawArguments, languageVariable, QLocale::system().uiLanguages());
    const QString languageNote = useLanguage(language.language);
    if (!languageNote.isEmpty()) std::fprintf(stderr, "kolvex-konfigurator: %s\n", qPrintable(languageNote));
    if (!language.badSetting.isEmpty()) return usageFailure(languageError(language));
    const StartOptions early = parseStartOptions(rawArguments);
    if (!early.error.isEmpty()) return usageFailure(early.error);
    // --help and --version neither open a window nor need a display.
    if (early.help) {
        std::fputs(qPrintable(startUsage()), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (early.version) {
        std::printf("kolvex-konfigurator %s\n", KOLVEX_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }

    QApplication app(argc, argv);
    // Ended by a signal (logging out, kill), the window still releases the converter.
    kolvex::releaseConvertersOnTermination();
    setUpWindowApplication(app);

    // Again without the toolkit's own options (-platform, -style ...), which are no mode words.
    QStringList arguments = app.arguments().mid(1);
    chooseLanguage(arguments, languageVariable, {}); // only takes --lang out again
    const StartOptions options = parseStartOptions(arguments);
    if (!options.error.isEmpty()) return usageFailure(options.error);

    WindowSession session(options);
    session.show();
    return app.exec();
}
