/*
 * Shows the firmware upload's progress from the byte counts the upload reports. The constructor
 * fixes the total, the block count and the start time. update is called as blocks go out and
 * either redraws one bar line on a terminal or prints a plain line at each new tenth. finish ends
 * the bar line. The time left is extrapolated from the average rate since construction.
 */
#include "cli/UploadProgress.h"

#include "cli/CliText.h"
#include "service/FirmwareImage.h"

#include <algorithm>
#include <cstdio>

namespace kolvex {

namespace {

constexpr std::size_t barWidth = 24;

// Formats seconds as m:ss: 125 gives "2:05".
std::string minutes(long long seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

} // namespace

UploadProgress::UploadProgress(std::ostream& err, bool terminal, const Clock& clock, std::size_t total,
                               std::size_t blocks)
    : err_(err)
    , terminal_(terminal)
    , clock_(clock)
    , total_(std::max<std::size_t>(total, 1))
    , blocks_(blocks)
    , start_(clock.now()) {}

std::string UploadProgress::barLine(std::size_t transferred) const {
    // Scales to the 24-character bar: 512 of 2048 bytes fills 6 characters.
    const std::size_t filled = barWidth * transferred / total_;
    // Rounds up, so a block counts from its first byte: 1 byte sent shows block 1.
    const std::size_t block = (transferred + FirmwareImage::blockSize - 1) / FirmwareImage::blockSize;
    const std::string bar = std::string(filled, '#') + std::string(barWidth - filled, '-');
    const auto elapsed = (clock_.now() - start_).count();
    std::string left = "--:--";
    // Remaining time is elapsed × bytes left ÷ bytes sent, and the division by 1e6 turns the clock
    // count into seconds. 10 s for 512 of 2048 gives 30 s, shown as "0:30". Until bytes and time
    // have both passed it stays "--:--".
    if (transferred > 0 && elapsed > 0)
        left = minutes(
            static_cast<long long>(static_cast<double>(elapsed) * static_cast<double>(total_ - transferred) /
                                   static_cast<double>(transferred) / 1e6));
    return cliText(QT_TRANSLATE_NOOP("Cli", "[%1] %2/%3 b  %4 %  blok %5/%6  zbývá %7"),
                   {bar, transferred, total_, 100 * transferred / total_, block, blocks_, left});
}

void UploadProgress::update(std::size_t transferred) {
    transferred = std::min(transferred, total_);
    if (terminal_) {
        // Drawn again only when it changed: a repeated block moves nothing.
        std::string line = barLine(transferred);
        if (line == lastLine_) return;
        err_ << "\r" << line;
        // Spaces overwrite the tail of a longer previous line, since "\r" only returns the cursor.
        if (line.size() < lastLine_.size()) err_ << std::string(lastLine_.size() - line.size(), ' ');
        err_ << std::flush;
        lastLine_ = std::move(line);
        return;
    }
    // lastTenth_ starts at 0, so nothing is printed below 10 %, and a jump over several tenths
    // prints a single line.
    const int tenth = static_cast<int>(10 * transferred / total_);
    if (tenth <= lastTenth_) return;
    lastTenth_ = tenth;
    const std::size_t block = (transferred + FirmwareImage::blockSize - 1) / FirmwareImage::blockSize;
    err_ << cliText(QT_TRANSLATE_NOOP("Cli", "nahrávání firmware: %1 %, %2 z %3 bajtů, blok %4 z %5\n"),
                    {100 * transferred / total_, transferred, total_, block, blocks_})
         << std::flush;
}

void UploadProgress::finish() {
    // A newline is written only if a bar line was actually drawn.
    if (terminal_ && !lastLine_.empty()) err_ << "\n" << std::flush;
    lastLine_.clear();
}

} // namespace kolvex
