#include "SoakRun.h"

#include "AnswerProbe.h"
#include "app/ui/MainForm.h"
#include "emulator/DemoWorld.h"
#include "emulator/FaultNames.h"
#include "link/ResultCode.h"
#include "link/WireRecorder.h"
#include "probes/EventTrail.h"
#include "probes/ProcessFigures.h"
#include "probes/SampleFirmware.h"
#include "probes/StallProbe.h"
#include "service/ui/FirmwarePage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <set>
#include <string_view>

namespace kolvex {

namespace {

using Steady = std::chrono::steady_clock;

double msBetween(Steady::time_point from, Steady::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

enum class Kind { Identify, Read, Write, Firmware };

struct SoakOperation {
    const char* name;
    const char* button;
    Kind kind;
    ResultCode success;
};

constexpr std::array<SoakOperation, 6> soakOperations{{
    {"identification", "btnAutodetekce40", Kind::Identify, ResultCode::ModuleDetected},
    {"configuration read", "btnREADCFG40", Kind::Read, ResultCode::ConfigurationRead},
    {"configuration write", "btnWRTCFG40", Kind::Write, ResultCode::ConfigurationWritten},
    {"presets write", "btnWRTDATA40", Kind::Write, ResultCode::PresetsWritten},
    {"service read", "btnServiceRead40", Kind::Read, ResultCode::EepromRead},
    {"firmware upload", "btnWriteFw", Kind::Firmware, ResultCode::FirmwareWritten},
}};

// The fault names users give; unplug gets its moment at random.
constexpr std::array<std::string_view, 7> soakFaults{"silent",  "late",     "garbage", "badsum",
                                                     "unplug@", "nakstorm", "noeot"};

// The result codes an operation may end in with the fault (the fault matrix holds the exact ones).
std::set<int> codesFor(const SoakOperation& op, std::string_view fault) {
    using R = ResultCode;
    const int ok = op.success;
    if (fault.empty()) return {ok};
    if (fault == "silent" || fault == "garbage") return {R::NotIdentified};
    // Each answer comes one request late: the identification still passes, nothing after it does.
    if (fault == "late")
        return op.kind == Kind::Identify
                   ? std::set<int>{R::ModuleDetected}
                   : std::set<int>{R::NoDataFromConverter, R::TransferToConverterFailed};
    if (fault == "badsum")
        return op.kind == Kind::Read ? std::set<int>{R::ChecksumFailed} : std::set<int>{ok};
    if (fault.starts_with("unplug"))
        return {ok, R::NotIdentified, R::NoDataFromConverter, R::TransferToConverterFailed,
                R::ConverterOpenFailed};
    if (fault == "nakstorm")
        return op.kind == Kind::Firmware ? std::set<int>{R::TooManyErrors} : std::set<int>{ok};
    if (fault == "noeot")
        return op.kind == Kind::Firmware ? std::set<int>{R::NoDataFromConverter} : std::set<int>{ok};
    return {};
}

double mb(long kib) {
    return static_cast<double>(kib) / 1024.0;
}

} // namespace

void SoakPrompter::showMessage(BoxKind, const std::string& text) {
    ++messages;
    lastMessage = text;
}

bool SoakPrompter::askYesNo(BoxKind, const std::string&) {
    return true;
}

SoakRun::SoakRun(TMainForm& window, DemoWorld& demo, Clock& clock, SoakPrompter& boxes, SoakSettings settings,
                 std::FILE* out)
    : window_(window)
    , demo_(demo)
    , clock_(clock)
    , boxes_(boxes)
    , settings_(settings)
    , out_(out)
    , random_(settings.seed)
    , trail_(std::make_unique<EventTrail>())
    , probe_(std::make_unique<StallProbe>(
          trail_.get(),
          [](double lateMs, double cpuMs, const EventTrail::Piece& piece) {
              std::fprintf(stderr, "soak: stall %.1f ms (CPU %.1f ms): %.1f ms of it (CPU %.1f ms) in %s\n",
                           lateMs, cpuMs, piece.wallMs, piece.cpuMs, piece.what.c_str());
          }))
    , answers_(std::make_unique<AnswerProbe>(*trail_)) {
    connect(&window_, &TMainForm::operationFinished, this, [this] { ++finished_; });
}

SoakRun::~SoakRun() = default;

SoakRun::Figures SoakRun::measure() {
    // Qt keeps idle workers of its thread pool for 30 s: let them go now, so that counts taken at
    // different moments compare.
    QThreadPool::globalInstance()->waitForDone();
    // The threads by name in the log, so that a count that moves can be told apart.
    const std::string names = threadNames();
    std::fprintf(stderr, "soak: threads: %s\n", names.c_str());
    return Figures{residentKiB(), openDescriptors(), static_cast<int>(statusField("Threads"))};
}

bool SoakRun::waitFinished(int count, int limitMs) {
    // Events taken as exec() takes them, without its idle priority for timers after the first.
    const auto deadline = Steady::now() + std::chrono::milliseconds(limitMs);
    while (finished_ < count && Steady::now() < deadline) {
        QTimer wake; // never sleeps past the deadline
        wake.setSingleShot(true);
        wake.start(static_cast<int>(std::max<long long>(
            1, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count())));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return finished_ >= count;
}

bool SoakRun::press(const QString& button, int limitMs) {
    auto* target = window_.findChild<QAbstractButton*>(button);
    if (!target || !target->isEnabled()) return false;
    const int before = finished_;
    target->click();
    return waitFinished(before + 1, limitMs);
}

// Pulled and put back as a user would: each raises the USB event, and the window searches again.
bool SoakRun::replug() {
    auto* plug = window_.findChild<QAbstractButton*>(QStringLiteral("demoConverterSwitch"));
    if (!plug) return false;
    bool ok = true;
    probe_->takeRecentMs();
    for (const bool plugged : {false, true}) {
        const int before = finished_;
        plug->setChecked(plugged);
        ok = waitFinished(before + 1, 10000) && ok;
    }
    std::fprintf(stderr, "soak: converter pulled and put back, longest stall %.1f ms\n",
                 probe_->takeRecentMs());
    return ok;
}

void SoakRun::minuteLine() {
    ++minutes_;
    const Figures now = measure();
    std::fprintf(out_,
                 "soak: minute %d: %d operations, RSS %.1f MB, %d fds, %d threads, longest stall %.1f ms "
                 "(a timer late by %.1f ms)\n",
                 minutes_, operations_, mb(now.rssKiB), now.fds, now.threads, answers_->longestMs(),
                 probe_->longestMs());
    std::fflush(out_);
}

int SoakRun::run() {
    const auto started = Steady::now();
    if (!waitFinished(1, 30000)) {
        std::fprintf(out_, "soak: the start-up search did not finish\n");
        return 1;
    }

    // A 4 KiB image the module takes (its version is the one the module reports already).
    QTemporaryDir scratch;
    const QString imagePath = scratch.filePath(QStringLiteral("soak.bin"));
    if (!writeSampleFirmware(imagePath, 4096, "2.5")) {
        std::fprintf(out_, "soak: cannot write %s\n", qPrintable(imagePath));
        return 1;
    }
    auto* firmware = window_.findChild<FirmwarePage*>(QStringLiteral("tsFirmware"));
    if (!firmware) {
        std::fprintf(out_, "soak: the firmware page is missing (mode word gx)\n");
        return 1;
    }
    firmware->setFileChooser([imagePath](const QString&, const QString&) { return imagePath; });
    firmware->btnOpenFwClick();

    const Figures start = measure();
    std::optional<Figures> warm; // after the first round, when every kind of work has been done once
    int warmOperations = 0;
    probe_->start();
    answers_->start();
    QTimer minutes;
    minutes.setInterval(60000);
    connect(&minutes, &QTimer::timeout, this, [this] { minuteLine(); });
    minutes.start();

    const auto deadline = started + std::chrono::minutes(settings_.minutes);
    auto* initialization = window_.findChild<QComboBox*>(QStringLiteral("cbInicializace40"));
    int replugs = 0;
    int faults = 0;
    while (Steady::now() < deadline) {
        if (operations_ > 0 && operations_ % 20 == 0) {
            if (!replug()) ++unexpected_["converter not found again after a replug"];
            ++replugs;
            // The wire log keeps the last operations up to its bound: until it is full it grows by
            // design, so the flat part is measured from there on.
            if (!warm && window_.wireRecorder().summaries().size() >= WireRecorder::defaultMaxOperations) {
                warm = measure();
                warmOperations = operations_;
            }
        }
        // Picked at random: in turn, every third would always land on the same two operations.
        const SoakOperation& op = soakOperations[random_() % soakOperations.size()];
        std::string fault;
        ModuleFaults moduleFaults;
        if (operations_ % 3 == 2) {
            fault = soakFaults[random_() % soakFaults.size()];
            if (fault == "unplug@") fault += std::to_string(random_() % 1500);
            applyFaultName(moduleFaults, fault);
            ++faults;
        }
        // Writes carry something new each time.
        if (op.kind == Kind::Write && initialization && op.success == 2)
            initialization->setCurrentIndex(static_cast<int>(random_() % initialization->count()));
        if (op.kind == Kind::Write && op.success == 4) {
            const QString cell = QStringLiteral("CheckBox40_%1").arg(1 + random_() % 160);
            if (auto* box = window_.findChild<QCheckBox*>(cell)) box->setChecked(!box->isChecked());
        }
        // The link thread is idle between operations: the module is the UI thread's to change.
        demo_.module().faults() = moduleFaults;
        if (moduleFaults.unplugAfterMs >= 0)
            demo_.converter().unplugAt(clock_.now() + std::chrono::milliseconds(moduleFaults.unplugAfterMs));

        // A converter search disables "Write FW" until the file is opened again, as a user then does.
        if (op.kind == Kind::Firmware)
            if (auto* write = window_.findChild<QAbstractButton*>(QStringLiteral("btnWriteFw"));
                write && !write->isEnabled())
                firmware->btnOpenFwClick();
        boxes_.messages = 0;
        probe_->takeRecentMs();
        answers_->takeRecentMs();
        const auto pressed = Steady::now();
        const bool ran = press(QString::fromLatin1(op.button), 120000);
        ++operations_;
        const std::string where = std::string(op.name) + (fault.empty() ? "" : " with " + fault);
        // Every operation on standard error, for finding what a figure points at.
        std::fprintf(
            stderr,
            "soak: #%d %s -> %d, %d messages, %.0f ms, longest stall %.1f ms, longest answer %.1f ms\n",
            operations_, where.c_str(), ran ? window_.lastResultCode().value_or(-1) : -1, boxes_.messages,
            msBetween(pressed, Steady::now()), probe_->takeRecentMs(), answers_->takeRecentMs());
        if (!ran) {
            ++unexpected_[where + ": did not start or did not end"];
        } else {
            const int code = window_.lastResultCode().value_or(-1);
            ++outcomes_[code];
            if (!codesFor(op, fault.starts_with("unplug") ? "unplug" : fault).contains(code))
                ++unexpected_[where.substr(0, where.find('@')) + " -> " + std::to_string(code)];
            // A converter pulled mid-operation may raise the driver's boxes before the result.
            if (moduleFaults.unplugAfterMs >= 0)
                mostUnplugMessages_ = std::max(mostUnplugMessages_, boxes_.messages);
            else if (boxes_.messages != 1)
                ++boxAnomalies_;
        }
        // A fault lasts one operation: the module is restarted after it, as a user would switch it off
        // and on (a broken upload, say, leaves it waiting for blocks).
        demo_.module().faults() = ModuleFaults{};
        if (!fault.empty()) demo_.module().restart();
        if (moduleFaults.unplugAfterMs >= 0) {
            if (!replug()) ++unexpected_["converter not found again after an unplug fault"];
            ++replugs;
        }
    }
    probe_->stop();
    answers_->stop();
    minutes.stop();
    // Whatever the last operation left (a search, a box's timer) settles first.
    waitFinished(finished_ + 1'000'000, 1000);
    const Figures end = measure();
    const double elapsedMin = msBetween(started, Steady::now()) / 60000.0;

    const auto growthPer1000 = [&](const Figures& from, int fromOperations) {
        const int done = operations_ - fromOperations;
        return done > 0 ? mb(end.rssKiB - from.rssKiB) * 1000.0 / done : 0.0;
    };
    const double growth = growthPer1000(start, 0);
    const double warmGrowth = warm ? growthPer1000(*warm, warmOperations) : growth;
    int unexpectedCount = 0;
    for (const auto& [what, count] : unexpected_)
        unexpectedCount += count;
    // Judged once the wire log is full, when the run got that far: its filling is bounded by design.
    const bool rssMet = (warm ? warmGrowth : growth) < 2.0;
    const bool countsMet = end.fds == start.fds && end.threads == start.threads;
    const bool outcomesMet = unexpectedCount == 0 && boxAnomalies_ == 0;
    const bool stallMet = answers_->longestMs() <= 16.0;

    std::fprintf(out_, "\nSoak of the window (demo module v4.0/2.5, real clock, seed %u)\n\n",
                 settings_.seed);
    std::fprintf(out_, "| figure | value |\n|---|---|\n");
    std::fprintf(out_, "| run time | %.1f min |\n", elapsedMin);
    std::fprintf(out_, "| operations done | %d |\n", operations_);
    std::fprintf(out_, "| faults injected | %d |\n", faults);
    std::fprintf(out_, "| converter pulled and put back | %d times |\n", replugs);
    std::fprintf(out_, "| RSS at the start / end | %.1f MB / %.1f MB |\n", mb(start.rssKiB), mb(end.rssKiB));
    std::fprintf(out_,
                 "| RSS growth per 1000 operations | %.2f MB (from operation %d on, the wire log full: %.2f "
                 "MB) |\n",
                 growth, warmOperations, warmGrowth);
    std::fprintf(out_, "| wire log at the end | %zu operations, %.1f MB |\n",
                 window_.wireRecorder().summaries().size(),
                 static_cast<double>(window_.wireRecorder().storedBytes()) / (1024.0 * 1024.0));
    std::fprintf(out_, "| open descriptors at the start / end | %d / %d |\n", start.fds, end.fds);
    std::fprintf(out_, "| threads at the start / end | %d / %d |\n", start.threads, end.threads);
    std::fprintf(out_,
                 "| longest event-loop stall (an event's wait for the loop) | %.1f ms (%ld over 16 ms) |\n",
                 answers_->longestMs(), answers_->over16());
    std::fprintf(out_,
                 "| the machine's own: longest a thread that only sleeps 4 ms woke late | %.1f ms (%ld over "
                 "16 ms) |\n",
                 answers_->machineLongestMs(), answers_->machineOver16());
    std::fprintf(out_,
                 "| longest lateness of a 4 ms timer | %.1f ms (%.1f ms without waits for a core; %ld over "
                 "16 ms; most "
                 "CPU of the window's thread between two ticks %.1f ms) |\n",
                 probe_->longestMs(), probe_->longestOwnMs(), probe_->over16(), probe_->busiestMs());
    std::fprintf(out_, "| operations not ending in exactly one message (no unplug) | %d |\n", boxAnomalies_);
    std::fprintf(out_, "| most messages of an operation the converter was pulled in | %d |\n",
                 mostUnplugMessages_);
    std::fprintf(out_, "\n| result code | operations |\n|---|---|\n");
    for (const auto& [code, count] : outcomes_)
        std::fprintf(out_, "| %d | %d |\n", code, count);
    if (!unexpected_.empty()) {
        std::fprintf(out_, "\nOutcomes outside what the fault can give:\n");
        for (const auto& [what, count] : unexpected_)
            std::fprintf(out_, "- %s: %d\n", what.c_str(), count);
    }
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::fprintf(out_,
                 "\nTargets: RSS growth under 2 MB per 1000 operations: %s; descriptors and threads back "
                 "to the start: %s; no outcome outside its fault's codes: %s; no stall over 16 ms: %s%s\n",
                 verdict(rssMet), verdict(countsMet), verdict(outcomesMet), verdict(stallMet), "");
    std::fflush(out_);
    return rssMet && countsMet && outcomesMet && stallMet ? 0 : 1;
}

} // namespace kolvex
