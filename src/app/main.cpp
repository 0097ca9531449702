#include "app/CommandLine.h"
#include "app/ui/AppFont.h"
#include "app/ui/MainForm.h"
#include "app/ui/Screenshots.h"
#include "app/ui/SoakRun.h"
#include "emulator/DemoWorld.h"
#include "language/Language.h"
#include "link/Clock.h"
#include "link/DriverChoice.h"
#include "link/Interruption.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace kolvex;

namespace {

constexpr int usageError = 64;

// The screenshots run operations of their own; no box may wait for a click there.
class SilentBoxes final : public Prompter {
public:
    void showMessage(BoxKind, const std::string&) override {}
    bool askYesNo(BoxKind, const std::string&) override { return false; }
};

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
    attachLanguage(); // Qt's own dialogs and buttons too
    QApplication::setApplicationName(QStringLiteral("kolvex-konfigurator"));
    // The installed menu entry and icon carry this name; Wayland desktops find the window's icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.kolvex.konfigurator"));
    Q_INIT_RESOURCE(icons); // the resources live in a static library
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/example.kolvex.konfigurator.svg")));
    useFontWithDiacritics(app);

    // Again without the toolkit's own options (-platform, -style ...), which are no mode words.
    QStringList arguments = app.arguments().mid(1);
    chooseLanguage(arguments, languageVariable, {}); // only takes --lang out again
    const StartOptions options = parseStartOptions(arguments);
    if (!options.error.isEmpty()) return usageFailure(options.error);

    SystemClock clock;
    std::unique_ptr<DemoWorld> demo;
    std::unique_ptr<ConverterDriver> ownDriver;
    ConverterDriver* driver = nullptr;
    if (options.demo) {
        useDemoSettingsFolder(true); // before the pages load their settings
        demo = std::make_unique<DemoWorld>(clock, *options.demo, std::string(), options.faults);
        driver = &demo->driver();
    } else {
        ownDriver = createConverterDriver(); // D2XX where its library loads, else the serial driver
        driver = ownDriver.get();
    }

    // scripts/soak's hook (see SoakRun.h): the demo window drives its own operations.
    std::optional<SoakSettings> soak;
    if (demo) {
        std::string soakError;
        soak = soakSettingsFromEnvironment(soakError);
        if (!soakError.empty()) {
            std::fprintf(stderr, "kolvex-konfigurator: %s\n", soakError.c_str());
            return usageError;
        }
    }
    SoakPrompter soakBoxes;
    SilentBoxes silent;
    MainFormOptions windowOptions{options.parameters};
    if (!options.screenshotsDir.isEmpty()) windowOptions.boxes = &silent;
    if (soak) windowOptions.boxes = &soakBoxes;
    TMainForm window(*driver, clock, windowOptions);
    std::unique_ptr<SoakRun> soakRun;
    if (soak) soakRun = std::make_unique<SoakRun>(window, *demo, clock, soakBoxes, *soak, stdout);
    if (demo) {
        window.setDemoConverter(&demo->converter());
        window.setDemoFaults(options.demoFaults);
        window.scheduleDemoUnplug(options.faults.unplugAfterMs);
    }

    if (!options.screenshotsDir.isEmpty()) {
        // After the start-up search, so that the converter boxes are filled.
        QObject::connect(
            &window, &TMainForm::operationFinished, &app,
            [&] {
                QTimer::singleShot(0, &app, [&] {
                    const int saved = saveScreenshots(window, options.screenshotsDir);
                    const std::string note =
                        messageText(QT_TRANSLATE_NOOP("Messages", "%1 obrázků ve složce %2"),
                                    {QString::number(saved), options.screenshotsDir});
                    std::fprintf(stderr, "kolvex-konfigurator: %s\n", note.c_str());
                    QApplication::exit(saved > 0 ? 0 : 1);
                });
            },
            Qt::SingleShotConnection);
    }

    window.show();
    window.activateWindow();
    // The soak's loop takes the events itself, as exec() would: run from inside an event's handling,
    // its waits would be nested in that event's dispatch, where timers and posted events wake it late.
    if (soakRun) return soakRun->run();
    return app.exec();
}
