// CPU use of the main window while all three generations play, with both lighting-examples windows
// shown: at the shortest time steps and at the initial ones, each without and with v4.0's brightness
// ramp, and each with two grids: every output lit in every column (after the first column nothing
// changes, so little is drawn) and every output switching at every column (every LED and example
// light redrawn at every tick, the most a grid can ask). Prints one line per run; run it under a
// display (scripts/bench uses Xvfb). Arguments: [SECONDS] [only the runs whose name holds this].
#include "BenchArguments.h"
#include "app/ui/MainForm.h"
#include "emulator/DemoWorld.h"
#include "examples/ui/LightingExamples.h"
#include "examples/ui/TView30Form.h"
#include "examples/ui/TView40Form.h"
#include "link/Clock.h"
#include "settings/SettingsFile.h"
#include "simulation/Playback.h"
#include "simulation/ui/PlaybackDriver.h"
#include "simulation/ui/PlaybackWidgets.h"
#include "simulation/ui/ThhALed.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <memory>

using namespace kolvex;

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void runFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Output LEDs and time-base sliders as the preset pages carry them, for pages that do not yet.
QWidget* outputPanel(QWidget* parent) {
    auto* panel = new QWidget(parent, Qt::Window);
    panel->setWindowTitle(QStringLiteral("Výstupy"));
    auto* rows = new QVBoxLayout(panel);
    for (Generation g : allGenerations) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("v") + QLatin1String(hardwareVersion(g).data(), 3), panel));
        QList<ThhALed*> leds;
        createOutputLeds(g, panel, &leds);
        for (ThhALed* led : leds)
            row->addWidget(led);
        QSlider* slider = createTimeBaseSlider(g, panel);
        slider->setMinimumWidth(200);
        row->addWidget(slider);
        rows->addLayout(row);
    }
    return panel;
}

enum class Pattern { Full, Switching };

struct Run {
    const char* name;
    std::array<int, 3> steps; // v3.0, v4.0, v5.0
    int pwm;
    Pattern pattern;
};

GridPlaybackSource gridOf(Pattern pattern, Generation g, int stepMs, BrightnessFields fields) {
    if (pattern == Pattern::Full) return GridPlaybackSource::full(g, stepMs, fields);
    std::array<std::uint8_t, playbackColumns> columns{};
    for (std::size_t c = 0; c < columns.size(); c += 2)
        columns[c] = static_cast<std::uint8_t>((1u << playbackOutputs(g)) - 1u);
    return GridPlaybackSource(columns, stepMs, fields);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir settings;
    qputenv(settingsFolderVariable, settings.path().toLocal8Bit());
    const auto seconds = static_cast<int>(bench::countArgument(argc, argv, 1, "SECONDS", 10, 3600));

    SystemClock clock;
    DemoWorld demo(clock, DemoVersions{});
    TMainForm window(demo.driver(), clock, MainFormOptions{{}, false});
    window.setDemoConverter(&demo.converter());
    PlaybackDriver& playback = *window.playback();

    QWidget* panel = nullptr;
    if (!window.findChild<ThhALed*>(QStringLiteral("Led40_1"))) {
        panel = outputPanel(&window);
        playback.bindPages(panel);
    }
    window.show();
    if (panel) panel->show();
    window.lightingExamples()->SpeedButton2Click();
    window.lightingExamples()->SpeedButton1Click();
    runFor(1500); // start-up search, first paints

    std::array<GridPlaybackSource, 3> grids;
    const Run runs[] = {
        {"shortest steps (5/5/50 ms)", {5, 5, 50}, 0, Pattern::Full},
        {"shortest steps, v4.0 ramp", {5, 5, 50}, 1, Pattern::Full},
        {"50 ms, before a page sets one", {50, 50, 50}, 0, Pattern::Full},
        {"initial steps (100 ms)", {100, 100, 100}, 0, Pattern::Full},
        {"initial steps, v4.0 ramp", {100, 100, 100}, 1, Pattern::Full},
        {"switching, shortest steps", {5, 5, 50}, 0, Pattern::Switching},
        {"switching, shortest, ramp", {5, 5, 50}, 1, Pattern::Switching},
        {"switching, 50 ms", {50, 50, 50}, 0, Pattern::Switching},
        {"switching, initial steps", {100, 100, 100}, 0, Pattern::Switching},
        {"switching, initial, ramp", {100, 100, 100}, 1, Pattern::Switching},
    };
    std::printf("playback CPU use over %d s per run, %s LEDs beside the grids, both example windows shown\n",
                seconds, panel ? "stand-in" : "the pages'");
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Run& run : runs) {
        if (!QString::fromLatin1(run.name).contains(only)) continue;
        std::array<int, 3> ticks{};
        for (Generation g : allGenerations) {
            const auto i = static_cast<std::size_t>(g);
            grids[i] = gridOf(run.pattern, g, run.steps[i], {run.pwm, 0, 100});
            playback.setSource(g, &grids[i]);
        }
        const auto counter =
            QObject::connect(&playback, &PlaybackDriver::ticked, &app,
                             [&](Generation g, int) { ++ticks[static_cast<std::size_t>(g)]; });
        runFor(500);
        ticks = {};
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runFor(seconds * 1000);
        const double cpu = cpuSeconds() - cpuBefore;
        const double elapsed = static_cast<double>(wall.elapsed()) / 1000.0;
        QObject::disconnect(counter);
        std::printf("%-30s %6.2f %% of one core   ticks/s v3.0 %5.1f  v4.0 %5.1f  v5.0 %5.1f\n", run.name,
                    100.0 * cpu / elapsed, ticks[0] / elapsed, ticks[1] / elapsed, ticks[2] / elapsed);
        std::fflush(stdout);
    }
    for (Generation g : allGenerations)
        playback.setSource(g, nullptr);
    return 0;
}
