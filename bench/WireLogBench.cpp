// The wire log window following a 32 KiB firmware upload, without the wire's pacing: every block is
// recorded as the upload records it, then the window refreshes and paints as its batch timer would.
// Made for instruction counts (valgrind --tool=callgrind): the cost of following, block by block.
#include "BenchArguments.h"
#include "app/ui/WireLogForm.h"
#include "link/Clock.h"
#include "link/Prompter.h"
#include "link/WireRecorder.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kolvex;

namespace {

class SilentPrompter final : public Prompter {
public:
    void showMessage(BoxKind, const std::string&) override {}
    bool askYesNo(BoxKind, const std::string&) override { return false; }
};

std::string xmodemBlock(int number) {
    std::string block{'\x01', static_cast<char>(number & 0xFF), static_cast<char>(255 - (number & 0xFF))};
    unsigned sum = 0;
    for (int i = 0; i < 128; ++i) {
        const auto byte = static_cast<unsigned char>((number * 131 + i * 7) & 0xFF);
        block += static_cast<char>(byte);
        sum += byte;
    }
    block += static_cast<char>(sum & 0xFF);
    return block;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const auto blocks = static_cast<int>(bench::countArgument(argc, argv, 1, "BLOCKS", 256, 8192));
    SystemClock clock;
    WireRecorder recorder(clock);
    WireLogFeed feed(recorder);
    SilentPrompter boxes;
    TWireLogForm log(recorder, feed, boxes, {});
    log.show();
    app.processEvents();

    recorder.begin("Firmware", "v4.0");
    recorder.record(TraceDirection::Sent, "FWWRT\r");
    recorder.record(TraceDirection::Received, "\x15");
    for (int n = 1; n <= blocks; ++n) {
        if (argc > 3 && n == std::atoi(argv[3]))
            log.screen()->grabWindow(log.winId()).save(QString::fromLocal8Bit(argv[2]) + ".mid.png");
        recorder.record(TraceDirection::Sent, xmodemBlock(n));
        recorder.record(TraceDirection::Received, "\x06");
        log.refresh();
        app.processEvents();
    }
    recorder.record(TraceDirection::Sent, "\x04");
    recorder.record(TraceDirection::Received, "\x06");
    recorder.finish(0, {});
    log.refresh();
    app.processEvents();
    const bool all = log.shownLines().count(QLatin1String("> \\x01")) == blocks;
    if (argc > 2)
        log.screen()
            ->grabWindow(log.winId())
            .save(QString::fromLocal8Bit(argv[2])); // what the screen shows at the end
    std::printf("%d blocks followed, every block shown: %s\n", blocks, all ? "yes" : "no");
    return all ? 0 : 1;
}
