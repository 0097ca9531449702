// kolvex-screenshots DIR [the window's options and mode words]: starts the window as
// kolvex-konfigurator does with those arguments and, after its start-up search, saves a picture of
// every page in DIR (see Screenshots.h). Run by scripts/screenshots; never installed.
#include "Screenshots.h"

#include "app/CommandLine.h"
#include "app/ui/MainForm.h"
#include "app/ui/WindowSession.h"
#include "language/Language.h"
#include "link/Prompter.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

#include <cstdio>

using namespace kolvex;

namespace {

constexpr int usageError = 64;

// The pictures need operations of their own; no box may wait for a click.
class SilentBoxes final : public Prompter {
public:
    void showMessage(BoxKind, const std::string&) override {}
    bool askYesNo(BoxKind, const std::string&) override { return false; }
};

// In the run's language; the tool's own text stays out of the programs' catalogue.
QString savedNote(int saved, const QString& dir) {
    const QString text = currentLanguage() == Language::English ? QStringLiteral("%1 pictures in %2")
                                                                : QStringLiteral("%1 obrázků ve složce %2");
    return text.arg(QString::number(saved), dir);
}

int usageFailure(const QString& error) {
    std::fprintf(stderr,
                 "kolvex-screenshots: %s\nusage: kolvex-screenshots DIR [kolvex-konfigurator's arguments]\n",
                 qPrintable(error));
    return usageError;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    if (rawArguments.isEmpty() || rawArguments.first().isEmpty() || rawArguments.first().startsWith(u'-'))
        return usageFailure(QStringLiteral("the first argument is the folder for the pictures"));
    // The window's arguments, checked as the window checks them.
    const QString languageVariable = qEnvironmentVariable("KOLVEX_LANG");
    QStringList windowArguments = rawArguments.mid(1);
    const LanguageChoice language =
        chooseLanguage(windowArguments, languageVariable, QLocale::system().uiLanguages());
    const QString languageNote = useLanguage(language.language);
    if (!languageNote.isEmpty()) std::fprintf(stderr, "kolvex-screenshots: %s\n", qPrintable(languageNote));
    if (!language.badSetting.isEmpty()) return usageFailure(languageError(language));
    const StartOptions early = parseStartOptions(windowArguments);
    if (!early.error.isEmpty()) return usageFailure(early.error);

    QApplication app(argc, argv);
    setUpWindowApplication(app);
    // Again without the toolkit's own options (-platform, -style ...), which are no mode words.
    QStringList arguments = app.arguments().mid(1);
    const QString dir = arguments.takeFirst();
    chooseLanguage(arguments, languageVariable, {}); // only takes --lang out again
    const StartOptions options = parseStartOptions(arguments);
    if (!options.error.isEmpty()) return usageFailure(options.error);

    SilentBoxes silent;
    WindowSession session(options, &silent);
    TMainForm& window = session.window();
    // After the start-up search, so that the converter boxes are filled.
    QObject::connect(
        &window, &TMainForm::operationFinished, &app,
        [&] {
            QTimer::singleShot(0, &app, [&] {
                const int saved = saveScreenshots(window, dir);
                // The line scripts/screenshots shows, under the window's name.
                std::fprintf(stderr, "kolvex-konfigurator: %s\n", savedNote(saved, dir).toUtf8().constData());
                QApplication::exit(saved > 0 ? 0 : 1);
            });
        },
        Qt::SingleShotConnection);
    session.show();
    return app.exec();
}
