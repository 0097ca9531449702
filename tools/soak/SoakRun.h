#pragma once

#include "link/Prompter.h"

#include <QObject>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace kolvex {

class AnswerProbe;
class Clock;
class DemoWorld;
class EventTrail;
class StallProbe;
class TMainForm;

// kolvex-soak's run: how long, and the seed of its random choices.
struct SoakSettings {
    int minutes = 10;
    unsigned seed = 1;
};

// Answers every question Yes, as the soak must go on without a user, and counts the messages.
class SoakPrompter final : public Prompter {
public:
    void showMessage(BoxKind kind, const std::string& text) override;
    bool askYesNo(BoxKind kind, const std::string& text) override;

    int messages = 0;
    std::string lastMessage;
};

// The loop: identification, configuration read and write, presets write, service read and a 4 KiB
// firmware upload, pressed on the window's own buttons; the demo converter pulled and put back every
// 20 operations; a fault of the virtual module on every third, picked at random. One line a minute
// and a final table on out; the process's exit status says whether the targets were met.
class SoakRun final : public QObject {
    Q_OBJECT
public:
    SoakRun(TMainForm& window, DemoWorld& demo, Clock& clock, SoakPrompter& boxes, SoakSettings settings,
            std::FILE* out);
    ~SoakRun() override;

    // Runs the whole soak in nested event loops; returns the exit status (0 when the targets were met).
    int run();

private:
    struct Figures {
        long rssKiB = 0;
        int fds = 0;
        int threads = 0;
    };
    static Figures measure();

    bool waitFinished(int count, int limitMs);
    bool press(const QString& button, int limitMs);
    bool replug();
    void minuteLine();

    TMainForm& window_;
    DemoWorld& demo_;
    Clock& clock_;
    SoakPrompter& boxes_;
    SoakSettings settings_;
    std::FILE* out_;
    std::mt19937 random_;
    int finished_ = 0;
    int operations_ = 0;
    int minutes_ = 0;
    std::map<int, int> outcomes_;           // result code -> how often
    std::map<std::string, int> unexpected_; // "operation / fault -> code" outside what it can give
    int boxAnomalies_ = 0;                  // operations that did not end in exactly one message
    int mostUnplugMessages_ = 0;            // the most messages of an operation with the unplug fault
    std::unique_ptr<EventTrail> trail_;
    std::unique_ptr<StallProbe> probe_;
    std::unique_ptr<AnswerProbe> answers_;
};

} // namespace kolvex
