#pragma once

#include "language/Generation.h"

#include <string_view>

namespace kolvex {

// Answer tokens of the module to a write frame, judged in this order.
struct WriteTokens {
    std::string_view versionError; // result code 30
    std::string_view crcError;     // result code 21
    std::string_view written;      // success
};

// What differs between the generations in the READ and WRITE exchanges (shared by every page).
struct GenerationProtocol {
    int readTrailerPairs;                 // character pairs after the checksum that are never decoded
    bool zeroChecksumRefused;             // a READ checksum byte of 0 is refused
    std::string_view minimumReadFirmware; // reading needs at least this firmware; empty: any
    bool writeAwaitsReady;                // the reply to "WRITE" must contain "OK" before the frame goes
    WriteTokens tokens;
};

const GenerationProtocol& generationProtocol(Generation generation);

} // namespace kolvex
