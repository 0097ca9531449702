#pragma once

#include "language/Generation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex {

// Faults the virtual module can be told to show.
struct ModuleFaults {
    bool silent = false;             // never answers anything
    std::uint32_t answerDelayMs = 0; // extra time before every answer starts
    bool garbage = false;            // every answer is noise (the identification's a fixed one)
    int answerFromRequest = 1;       // answers ":" only from this request on
    bool versionError = false;       // write frames get the version-error token
    bool crcError = false;           // write frames get the checksum-error token
    int nakBurst = 0;                // firmware upload: NAK this many good blocks first (a storm when large)
    bool wrongReadChecksum = false;  // READ reply carries a sum off by one
    int silentFromBlock = 0;         // firmware upload: no answer to the n-th block received and after
    bool eotUnanswered = false;      // firmware upload: EOT gets no answer (the image is kept)
    // Firmware upload: answers to the blocks received, in order, before the usual ones: 'A' as usual,
    // 'N' NAK, '0' a NUL byte, '?' garbage, 'F' a flood of 300 bytes, '-' none. A block not
    // answered 'A' is not stored.
    std::string blockAnswers;
    // The converter is pulled this many ms after the start of the program; -1 for never. The demo
    // world applies it to its converter.
    int unplugAfterMs = -1;
};

// An RC Kolvex module of any generation and version, speaking the line protocol byte by byte.
// It knows nothing of time: the converter paces what it answers.
class VirtualModule {
public:
    static constexpr std::size_t eepromSize = 256;
    static constexpr std::uint8_t defaultMarkerReference = 0x5A;

    explicit VirtualModule(std::string hwVersion = "4.0", std::string fwVersion = "2.5");

    // A byte reaches the module; returns what it answers, empty for nothing (yet).
    std::string receive(std::uint8_t byte);

    const std::string& hwVersion() const { return hw_; }
    const std::string& fwVersion() const { return fw_; }
    std::optional<Generation> generation() const { return generationFromHardware(hw_); }

    std::array<std::uint8_t, eepromSize>& eeprom() { return eeprom_; }
    const std::array<std::uint8_t, eepromSize>& eeprom() const { return eeprom_; }
    ModuleFaults& faults() { return faults_; }

    // Marker reference R: addresses 46 and 47 hold R and R - 27 when the data area is intact.
    std::uint8_t markerReference() const { return markerReference_; }
    void setMarkerReference(std::uint8_t r);
    // Addresses 1..readCount go out in the READ reply.
    void setReadCount(int count) { readCount_ = count; }
    // Factory state: defaults of every page, intact marker.
    void resetEeprom();

    bool inCommMode() const { return commMode_; }
    // The module loses power and starts again: out of communication and firmware mode, a half-received
    // line forgotten; its EEPROM and firmware stay.
    void restart();
    // The complete commands and frames the module received, without their CR: the latest
    // framesKept at least, since a demo session may run for hours.
    static constexpr std::size_t framesKept = 1000;
    const std::vector<std::string>& receivedFrames() const { return frames_; }
    // The blocks stored by the last firmware upload, joined.
    const std::vector<std::uint8_t>& firmwareImage() const { return firmware_; }
    // The last upload ended with EOT (not broken off with CAN).
    bool firmwareComplete() const { return firmwareComplete_; }
    // Complete blocks that reached the receiver, repeats included.
    int firmwareBlocksSeen() const { return blocksSeen_; }
    // Where a completed upload's image is also written (beside the demo state); empty for nowhere.
    void setFirmwareFile(std::string path) { firmwareFile_ = std::move(path); }

    // The EEPROM as a dump file: 256 records of 3 bytes (count, two hex characters).
    static constexpr std::size_t dumpSize = eepromSize * 3;
    std::string dumpText() const;
    // False, changing nothing, unless text is a whole dump.
    bool loadDumpText(std::string_view text);

private:
    std::string command(const std::string& line);
    std::string noisy(std::string answer, bool identification) const;
    std::string writeFrame(const std::string& frame);
    std::string readReply() const;
    std::string xmodemByte(std::uint8_t byte);
    std::string xmodemBlock();
    void undoLastBlock();
    void endUpload();

    std::string hw_;
    std::string fw_;
    std::array<std::uint8_t, eepromSize> eeprom_{};
    std::uint8_t markerReference_ = defaultMarkerReference;
    int readCount_ = 128;
    ModuleFaults faults_;
    bool commMode_ = false;
    bool expectFrame_ = false;
    bool xmodem_ = false;
    int identifyRequests_ = 0;
    std::string line_;
    std::vector<std::string> frames_;
    std::vector<std::uint8_t> block_;
    std::uint8_t expectedBlock_ = 1;
    int naksLeft_ = 0;
    int blocksSeen_ = 0;
    bool lastBlockStored_ = false;
    bool cancelSeen_ = false;
    std::vector<std::uint8_t> firmware_;
    bool firmwareComplete_ = false;
    std::string firmwareFile_;
};

} // namespace kolvex
