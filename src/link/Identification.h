#pragma once

#include "link/FrameExchange.h"

#include <cstdint>
#include <string>

namespace kolvex {

struct IdentifyOutcome {
    // 0: a supported module answered; 2: its firmware is newer than supported; 4: no valid answer.
    std::uint8_t result = 4;
    std::uint8_t resultCode = 0;        // ResultCode::FirmwareTooNew with result 2, else 0
    std::string hwVersion;              // at most 3 characters
    std::string fwVersion;              // at most 3 characters
    bool inCommMode = false;            // a valid identification reply arrived
    bool calibrationRestricted = false; // v3.0 below firmware 5.0: stick calibration fixed to its default
    int attempts = 0;
};

inline constexpr int identifyAttempts = 5;

// Sends ":" CR up to five times, 100 ms apart after a reply without a whole answer ("HW", three
// characters, "FW", three characters), and judges the versions against the supported table. A reply
// that ends inside an answer keeps that head for the next try, which reads the answer's rest. Needs
// the link open.
IdentifyOutcome IdentifyModule(FrameExchange& link);

// Versions are compared as texts of at most three characters, byte by byte.
int compareVersions(const std::string& a, const std::string& b);

} // namespace kolvex
