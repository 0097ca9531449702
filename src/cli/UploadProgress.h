#pragma once

#include "link/Clock.h"

#include <cstddef>
#include <ostream>
#include <string>

namespace kolvex {

// The firmware upload's progress on standard error: on a terminal one line redrawn after every
// block (a bar, bytes, percent, blocks, time left); elsewhere a plain line at every further 10 %.
class UploadProgress {
public:
    UploadProgress(std::ostream& err, bool terminal, const Clock& clock, std::size_t total,
                   std::size_t blocks);
    void update(std::size_t transferred);
    // Ends the redrawn line.
    void finish();

private:
    std::string barLine(std::size_t transferred) const;

    std::ostream& err_;
    bool terminal_;
    const Clock& clock_;
    std::size_t total_;
    std::size_t blocks_;
    Clock::Duration start_;
    int lastTenth_ = 0;
    std::string lastLine_;
};

} // namespace kolvex
