#pragma once

#include "link/Prompter.h"

#include <cstdint>
#include <string_view>

namespace kolvex {

namespace resultcodes {
// Unscoped, so that an outcome, the JSON and the wire log carry the plain number; the nested
// namespace keeps the names out of kolvex: written ResultCode::ChecksumFailed.
enum ResultCode : std::uint8_t {
    UnknownError = 0,
    ConfigurationRead = 1,
    ConfigurationWritten = 2,
    PresetsRead = 3,
    PresetsWritten = 4,
    EepromRead = 5,
    EepromWritten = 6,
    FirmwareWritten = 7,
    OscillatorAdjusted = 8, // in the table, set by no operation
    TableRepaired = 9,
    ModuleDetected = 10,
    NotIdentified = 20,
    ChecksumFailed = 21,
    NoDataFromConverter = 22,
    TransferToConverterFailed = 23,
    ConverterOpenFailed = 24,
    TooManyErrors = 25,
    UnsupportedHardware = 30,
    FirmwareTooOldForFunction = 31,
    FirmwareTooOld = 33, // in the table, set by no operation
    FirmwareTooNew = 34,
    // The command line's own: an operation body's answer that the command handles before the table is
    // read; never shown, never recorded.
    VerifyMismatch = 254, // the module confirmed a write that reads back otherwise
    RequestRefused = 255, // the command refused the request after the identification
};
} // namespace resultcodes
using resultcodes::ResultCode;

// One row of the result-code table.
struct ResultCodeInfo {
    ResultCode code;
    BoxKind kind;
    bool numbered;         // an ERROR#: "ERROR#" and the code before the text; the wire log marks it
    bool success;          // the operation did what was asked
    bool reachedModule;    // the module confirmed that it took what was sent
    int exitStatus;        // of the `kolvex` command
    std::string_view text; // translated when shown; the tail's blanks centre it under the text
    std::string_view tail;
};

// The row of a code; nullptr for a code the table does not hold (shown as an empty plain box).
const ResultCodeInfo* findResultCode(int code);

bool isSuccessCode(int code);
// An ERROR# code.
bool isNumberedError(int code);
bool reachedModule(int code);
// A code the table does not hold exits with the code itself.
int resultExitStatus(int code);

} // namespace kolvex
