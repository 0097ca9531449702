#include "app/ui/WindowSession.h"

#include "app/ui/AppFont.h"
#include "app/ui/MainForm.h"
#include "emulator/DemoWorld.h"
#include "language/Language.h"
#include "link/DriverChoice.h"
#include "pagekit/ui/PageWidgets.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QIcon>

// Outside any namespace, as Qt wants it: the resources live in a static library.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace kolvex {

namespace {

// How long the icon waits for a window that is not on the screen (started minimised).
constexpr int unpaintedIconDelayMs = 500;

void setApplicationIcon() {
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/example.kolvex.konfigurator.svg")));
}

} // namespace

void setUpWindowApplication(QApplication& app) {
    attachLanguage(); // Qt's own dialogs and buttons too
    QApplication::setApplicationName(QStringLiteral("kolvex-konfigurator"));
    // The installed menu entry and icon carry this name; Wayland desktops find the window's icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.kolvex.konfigurator"));
    initIconResources();
    useFontWithDiacritics(app);
}

WindowSession::WindowSession(const StartOptions& options, Prompter* boxes) {
    ConverterDriver* driver = nullptr;
    if (options.demo) {
        useDemoSettingsFolder(true); // before the pages load their settings
        demo_ = std::make_unique<DemoWorld>(clock_, *options.demo, std::string(), options.faults);
        driver = &demo_->driver();
    } else {
        ownDriver_ = createConverterDriver(); // D2XX where its library loads, else the serial driver
        driver = ownDriver_.get();
    }
    MainFormOptions windowOptions{options.parameters};
    windowOptions.boxes = boxes;
    window_ = std::make_unique<TMainForm>(*driver, clock_, windowOptions);
    if (demo_) {
        window_->setDemoConverter(&demo_->converter());
        window_->setDemoFaults(options.demoFaults);
        window_->scheduleDemoUnplug(options.faults.unplugAfterMs);
    }
}

WindowSession::~WindowSession() = default;

void WindowSession::show() {
    window_->show();
    window_->activateWindow();
    // The desktop takes the icon's SVG drawn at five sizes: that waits for the window's first
    // picture, or for a moment where no picture comes.
    afterFirstPaintOrSoon(window_.get(), unpaintedIconDelayMs, setApplicationIcon);
}

} // namespace kolvex
