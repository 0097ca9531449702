#pragma once

#include "link/ModuleOperation.h"
#include "service/FirmwareImage.h"

#include <atomic>
#include <cstddef>
#include <functional>

namespace kolvex {

// What the window hands to an upload running on the link thread.
struct UploadControl {
    // Checked between blocks: the transfer is then broken off with CAN CAN and ends without a code.
    std::atomic<bool> cancel{false};
    // After every block round, with the bytes acknowledged so far (at most the image size).
    std::function<void(std::size_t transferred)> progress;
};

struct FirmwareUploadOutcome {
    ModuleOperationOutcome operation;
    bool cancelled = false;
    std::size_t transferred = 0;
    int blockRounds = 0;        // blocks sent, repeats included
    int blocksAcknowledged = 0; // blocks the module took
};

// The module's read time-out during the upload, and the normal one put back after it.
inline constexpr std::uint32_t uploadReadTimeoutMs = 125;
inline constexpr std::uint32_t normalReadTimeoutMs = 350;
// NAK or NUL answers in a row that end the transfer (the fourth fails).
inline constexpr int failedAnswerLimit = 3;
// Answers in a row that are neither ACK, NAK nor NUL (none at all included) that end the transfer: a
// module that stopped answering cannot keep it going for ever. A round takes 335 ms while the echo
// comes back and 700 ms when not a byte does, so the transfer ends within about 3.4 s or 7 s.
inline constexpr int unrecognisedAnswerLimit = 10;

// "Write FW": open, 125 ms read time-out, identification (only no valid answer fails: NotIdentified),
// v4.0 only (UnsupportedHardware), "FWWRT" answered by NAK (NoDataFromConverter none,
// TransferToConverterFailed other), then XMODEM blocks of 128 bytes with an 8-bit sum, each sent as
// 134 bytes; EOT at the end (FirmwareWritten when acknowledged). Too many failed answers give
// TooManyErrors; a block that cannot be sent gives TransferToConverterFailed, an EOT without answer
// NoDataFromConverter and with another answer TransferToConverterFailed. The converter gets its 350 ms
// read time-out back before it is closed.
FirmwareUploadOutcome runFirmwareUpload(OperationContext& context, const FirmwareImage& image,
                                        UploadControl& control);

// The window's upload: an ending signal (logging out, kill, Ctrl-C in the terminal it was started
// from) breaks it off between blocks with CAN CAN, as on the command line, so that the module is not
// left in its loader; then end (by default endAsSignalled) ends the program as the signal asked.
FirmwareUploadOutcome runFirmwareUploadUntilSignalled(OperationContext& context, const FirmwareImage& image,
                                                      UploadControl& control,
                                                      const std::function<void(int signal)>& end = {});

// One 132-byte XMODEM block (SOH, n, 255 - n, data, sum) and the two zero bytes that go out after it.
std::array<std::uint8_t, 134> xmodemBlock(const FirmwareImage& image, std::size_t k, std::uint8_t n);

} // namespace kolvex
