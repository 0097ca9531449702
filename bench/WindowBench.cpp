// The window as `kolvex-konfigurator --demo gx` builds it, on the real clock: start-up to first
// paint, resident memory, idle CPU, CPU while an operation waits on the link thread, and the longest
// stall of the event loop during a configuration read and during a 32 KiB firmware upload. Runs on
// whatever platform QT_QPA_PLATFORM names. With `log [SIZE]`, only the wire log window's row.
#include "BenchArguments.h"
#include "BenchSupport.h"
#include "app/ui/AppFont.h"
#include "app/ui/MainForm.h"
#include "app/ui/WireLogForm.h"
#include "emulator/DemoWorld.h"
#include "link/Clock.h"
#include "probes/ProcessFigures.h"
#include "probes/SampleFirmware.h"
#include "probes/StallProbe.h"
#include "probes/ThreadTimes.h"
#include "service/ui/FirmwarePage.h"
#include "settings/SettingsFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using namespace kolvex;

namespace {

using SteadyClock = std::chrono::steady_clock;

double msSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// Says yes to every question (the upload's) and keeps the last message for the check.
class YesPrompter final : public Prompter {
public:
    void showMessage(BoxKind, const std::string& text) override { last = text; }
    bool askYesNo(BoxKind, const std::string&) override { return true; }
    std::string last;
};

// The first paint of any widget.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(SteadyClock::time_point start)
        : start_(start) {}
    double firstPaintMs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (firstPaintMs < 0 && event->type() == QEvent::Paint) firstPaintMs = msSince(start_);
        return QObject::eventFilter(watched, event);
    }

private:
    SteadyClock::time_point start_;
};

// Runs the event loop until the window reports the operation finished (or limitMs passes).
bool waitFinished(TMainForm& window, int limitMs) {
    QEventLoop loop;
    bool finished = false;
    auto connection = QObject::connect(&window, &TMainForm::operationFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return finished;
}

void idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Measured {
    bool ok = false;
    double wallMs = 0;
    double cpuPercent = 0;
    double stallMs = 0;
    double ownStallMs = 0; // without the time spent waiting for a core
    double busyMs = 0;
    double guiCpuMs = 0; // the window's own thread
    double cpuMs = 0;
};

// With a probe, the stall is measured; without, the CPU figure is the window's own.
Measured pressAndWait(TMainForm& window, StallProbe* probe, const char* button, int limitMs) {
    auto* target = window.findChild<QAbstractButton*>(QString::fromLatin1(button));
    Measured m;
    if (target == nullptr || !target->isEnabled()) {
        std::fprintf(stderr, "%s is missing or disabled\n", button);
        return m;
    }
    if (probe != nullptr) probe->start();
    const double cpuBefore = bench::cpuMs();
    const double guiBefore = threadCpuMs();
    const auto start = SteadyClock::now();
    target->click();
    m.ok = waitFinished(window, limitMs);
    m.wallMs = msSince(start);
    m.cpuMs = bench::cpuMs() - cpuBefore;
    m.guiCpuMs = threadCpuMs() - guiBefore;
    m.cpuPercent = 100.0 * m.cpuMs / m.wallMs;
    if (probe != nullptr) {
        probe->stop();
        m.stallMs = probe->longestMs();
        m.ownStallMs = probe->longestOwnMs();
        m.busyMs = probe->busiestMs();
    }
    return m;
}

// The idle window's CPU. With the stall probe ticking, the floor under every CPU figure taken with it
// running (each tick wakes the event loop, whatever the window does).
double idleCpu(int ms, StallProbe* probe = nullptr) {
    if (probe != nullptr) probe->start();
    const double before = bench::cpuMs();
    const auto start = SteadyClock::now();
    idle(ms);
    const double percent = 100.0 * (bench::cpuMs() - before) / msSince(start);
    if (probe != nullptr) probe->stop();
    return percent;
}

// What the machine charges a thread for waking every probe interval, with no Qt and no window: the
// machine's own part of the probe's floor (a few microseconds a wake-up on a quiet machine).
struct BareWakeUps {
    double usEach;
    double cpuPercent;
};
BareWakeUps bareWakeUps(int ms) {
    const int wakeUps = ms / StallProbe::intervalMs;
    double cpuMs = 0;
    const auto start = SteadyClock::now();
    std::thread sleeper([&] {
        const double before = threadCpuMs();
        for (int i = 0; i < wakeUps; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(StallProbe::intervalMs));
        cpuMs = threadCpuMs() - before;
    });
    sleeper.join();
    return {1000.0 * cpuMs / wakeUps, 100.0 * cpuMs / msSince(start)};
}

void printBareWakeUps(const BareWakeUps& bare) {
    std::printf("- a bare thread waking every %d ms (no Qt): %.1f us a wake-up, CPU %.2f %% (the machine's "
                "part of that floor)\n",
                StallProbe::intervalMs, bare.usEach, bare.cpuPercent);
}

// Above this a wake-up costs more than on a quiet machine, the kind the log row's target is set for:
// the probe and the protocol's polling alone then take most of the 1 %.
constexpr double quietMachineWakeUpUs = 10;

void printLogVerdict(const Measured& following, const Measured& without, double probeFloor,
                     const BareWakeUps& bare) {
    const bool met = following.cpuPercent < 1;
    std::printf("- the wire log window following the upload below 1 %% CPU: %.2f %%, %s (the same upload "
                "without the window, probe running: %.2f %%; the probe alone on the idle window: %.2f %%)",
                following.cpuPercent, met ? "met" : "missed", without.cpuPercent, probeFloor);
    if (!met && bare.usEach > quietMachineWakeUpUs)
        std::printf("; not a quiet machine: a bare wake-up costs %.1f us here, a quiet one a few",
                    bare.usEach);
    std::printf("\n");
}

// The log window's row alone: a SIZE-byte upload without the log, then with it following, each
// with the probe running, and the window thread's own share of the CPU.
int followRow(TMainForm& window, YesPrompter& boxes, const QString& imagePath, int size) {
    if (!writeSampleFirmware(imagePath, size, "2.6")) return 1;
    auto* firmware = window.findChild<FirmwarePage*>(QStringLiteral("tsFirmware"));
    if (firmware == nullptr) return 1;
    firmware->setFileChooser([&imagePath](const QString&, const QString&) { return imagePath; });
    firmware->btnOpenFwClick();
    StallProbe probe;
    const double floor = idleCpu(10000, &probe);
    const BareWakeUps bare = bareWakeUps(5000);
    const Measured without = pressAndWait(window, &probe, "btnWriteFw", 300000);
    bool ok = without.ok && boxes.last.find("úspěšně") != std::string::npos;
    TWireLogForm* log = window.btnWireLogClick();
    idle(200);
    boxes.last.clear();
    const Measured with = pressAndWait(window, &probe, "btnWriteFw", 300000);
    ok = ok && with.ok && boxes.last.find("úspěšně") != std::string::npos;
    const int blocks = (size + 127) / 128;
    const bool followed = log->shownLines().count(QLatin1String("> \\x01")) >= blocks;
    log->close();
    for (const auto& [name, m] :
         {std::pair{"without the log", without}, std::pair{"with the log following", with}})
        std::printf("- %d-byte upload %s: CPU %.2f %% over %.0f ms (%.0f ms; the window's thread %.0f ms, "
                    "%.2f ms a block), longest stall %.1f ms\n",
                    size, name, m.cpuPercent, m.wallMs, m.cpuMs, m.guiCpuMs, m.guiCpuMs / blocks, m.stallMs);
    std::printf(
        "- the stall probe alone on the idle window: CPU %.2f %% over 10 s (the floor under both rows)\n",
        floor);
    printBareWakeUps(bare);
    std::printf("- every block shown: %s\n", followed ? "yes" : "no");
    printLogVerdict(with, without, floor, bare);
    return ok && followed ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    const auto start = SteadyClock::now();
    const double beforeMainMs = msSinceProcessStart();
    const bool logRowOnly = argc > 1 && std::string(argv[1]) == "log";
    const auto logSize =
        logRowOnly ? static_cast<int>(bench::countArgument(argc, argv, 2, "SIZE", 32 * 1024, 1 << 20)) : 0;
    // The settings files of the run stay in a folder of its own.
    QTemporaryDir settings;
    qputenv(settingsFolderVariable, settings.path().toLocal8Bit());

    QApplication app(argc, argv);
    Q_INIT_RESOURCE(icons);
    useFontWithDiacritics(app);
    PaintWatch paints(start);
    app.installEventFilter(&paints);

    SystemClock clock;
    useDemoSettingsFolder(true);
    DemoWorld demo(clock, DemoVersions{"4.0", "2.5"});
    YesPrompter boxes;
    TMainForm window(demo.driver(), clock, MainFormOptions{{QStringLiteral("gx")}, true, &boxes});
    window.setDemoConverter(&demo.converter());
    window.show();
    if (!waitFinished(window, 20000)) {
        std::fprintf(stderr, "the start-up search did not finish\n");
        return 1;
    }
    const double startupSearchMs = msSince(start);
    if (logRowOnly) {
        idle(1000);
        return followRow(window, boxes, settings.filePath(QStringLiteral("fw.bin")), logSize);
    }
    app.removeEventFilter(&paints);
    idle(1000); // settled
    const long rssKiB = residentKiB();

    const double idleAlone = idleCpu(10000);
    StallProbe probe;
    const double probeIdle = idleCpu(10000, &probe);
    const BareWakeUps bare = bareWakeUps(5000);

    const Measured read = pressAndWait(window, nullptr, "btnREADCFG40", 20000);
    const Measured readStall = pressAndWait(window, &probe, "btnREADCFG40", 20000);
    const bool readOk = read.ok && readStall.ok;

    // The upload reads its image through the page's file chooser.
    const QString imagePath = settings.filePath(QStringLiteral("fw.bin"));
    if (!writeSampleFirmware(imagePath, 32 * 1024, "2.6")) return 1;
    auto* firmware = window.findChild<FirmwarePage*>(QStringLiteral("tsFirmware"));
    if (firmware == nullptr) return 1;
    firmware->setFileChooser([&imagePath](const QString&, const QString&) { return imagePath; });
    firmware->btnOpenFwClick();
    const Measured upload = pressAndWait(window, nullptr, "btnWriteFw", 300000);
    bool uploadOk = upload.ok && boxes.last.find("úspěšně") != std::string::npos;
    boxes.last.clear();
    const Measured uploadStall = pressAndWait(window, &probe, "btnWriteFw", 300000);
    uploadOk = uploadOk && uploadStall.ok && boxes.last.find("úspěšně") != std::string::npos;

    // Again with the wire log window open, following the upload's blocks as they go.
    TWireLogForm* log = window.btnWireLogClick();
    idle(200);
    boxes.last.clear();
    const Measured logStall = pressAndWait(window, &probe, "btnWriteFw", 300000);
    uploadOk = uploadOk && logStall.ok && boxes.last.find("úspěšně") != std::string::npos;
    const bool logFollowed = log->shownLines().count(QLatin1String("> \\x01")) >= 256;
    log->close();

    std::printf("\nWindow (%s platform, demo module v4.0):\n\n", qPrintable(QGuiApplication::platformName()));
    std::printf(
        "- start-up to first paint in this bench's own process: %.0f ms from main, about %.0f ms from the "
        "process's start (start-up search done at %.0f ms from main); the 100 ms target is judged on the "
        "programs' cold starts below\n",
        paints.firstPaintMs, paints.firstPaintMs + beforeMainMs, startupSearchMs);
    std::printf("- resident memory after start-up: %.1f MB\n", static_cast<double>(rssKiB) / 1024.0);
    std::printf(
        "- idle CPU over 10 s: %.3f %% (%.3f %% with the stall probe ticking every %d ms: the floor under "
        "the rows taken with it)\n",
        idleAlone, probeIdle, StallProbe::intervalMs);
    printBareWakeUps(bare);
    std::printf("- CPU while an operation waits: %.2f %% over a configuration read (%.0f ms), %.2f %% over "
                "a 32 KiB firmware upload (%.0f ms)\n",
                read.cpuPercent, read.wallMs, upload.cpuPercent, upload.wallMs);
    std::printf(
        "- longest event-loop stall (the latest tick of a %d ms timer): %.1f ms during a configuration "
        "read, %.1f ms during a 32 KiB firmware upload\n",
        StallProbe::intervalMs, readStall.stallMs, uploadStall.stallMs);
    std::printf(
        "- the same without the time the thread waited for a core: %.1f ms and %.1f ms; the most CPU it "
        "spent between two ticks: %.1f ms and %.1f ms\n",
        readStall.ownStallMs, uploadStall.ownStallMs, readStall.busyMs, uploadStall.busyMs);
    std::printf("- the same upload with the wire log window open and following it: longest stall %.1f ms "
                "(%.1f ms without the waits for a core, the most CPU between two ticks %.1f ms), CPU %.2f %% "
                "over %.0f ms with the probe running; every block shown: %s\n",
                logStall.stallMs, logStall.ownStallMs, logStall.busyMs, logStall.cpuPercent, logStall.wallMs,
                logFollowed ? "yes" : "no");
    const bool cpuMet = read.cpuPercent < 2 && upload.cpuPercent < 2;
    const bool met = cpuMet && readStall.stallMs <= 16 && uploadStall.stallMs <= 16 && logStall.stallMs <= 16;
    const bool metOwn =
        cpuMet && readStall.ownStallMs <= 16 && uploadStall.ownStallMs <= 16 && logStall.ownStallMs <= 16;
    printLogVerdict(logStall, uploadStall, probeIdle, bare);
    std::printf("\nTargets (stalls at most 16 ms, CPU below 2 %%): %s\n",
                met      ? "met"
                : metOwn ? "met once the waits for a core are taken out (a loaded machine)"
                         : "missed");
    if (!readOk || !uploadOk) {
        std::fprintf(stderr, "an operation failed: %s\n", boxes.last.c_str());
        return 1;
    }
    return 0;
}
