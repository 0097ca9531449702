/*
 * Turns bytes received one at a time into the module's answers. receive gathers a CR-ended line,
 * logs it and passes it to command, a small state machine: ":" identifies and opens communication,
 * after which READ, WRITE (whose next line is one hex frame) and END are served, and FWWRT on 4.0
 * hardware switches to an XMODEM upload. While that upload runs, bytes bypass line assembly and go
 * to xmodemByte, which collects blocks, judges them in xmodemBlock and may override the answer
 * from the fault script, undoing a stored block. readReply, writeFrame, resetEeprom and the dump
 * loaders all share eeprom_ and markerReference_. The silent and garbage faults are applied last.
 */
#include "emulator/VirtualModule.h"

#include "link/Protocol.h"
#include "settings/FileAccess.h"

#include <algorithm>
#include <map>

namespace kolvex {

namespace {

constexpr std::uint8_t SOH = 0x01;
constexpr std::uint8_t EOT = 0x04;
constexpr std::uint8_t ACK = 0x06;
constexpr std::uint8_t NAK = 0x15;
constexpr std::uint8_t CAN = 0x18;
// One checksum-mode block: SOH, block number, its complement, 128 data bytes and a one-byte sum.
// xmodemBlock checks exactly these offsets.
constexpr std::size_t xmodemBlockSize = 132;

struct WriteTokens {
    std::string versionError;
    std::string crcError;
    std::string written;
};

// The service write (addresses 1..47, "012F" after the generation pair) is answered alike on every
// generation; the other writes with the generation's own tokens.
WriteTokens tokensFor(const std::string& hw, const std::string& frame) {
    // A frame like "xx012F…" has first address 0x01 and count 0x2F (47), so it covers addresses
    // 1..47. It is matched before the hardware is looked at.
    if (frame.size() >= 6 && frame.compare(2, 4, "012F") == 0) return {"ERVER", "ERCRC", "OKWRT"};
    if (hw == "3.0") return {"ERV", "ERC", "OKW"};
    if (hw == "5.0") return {"#ERVER", "#ERCRC", "#OKWRT"};
    return {"ERVER", "ERCRC", "OKWRT"};
}

// Factory content of the configuration area, from address 1.
const std::map<std::string, std::vector<std::uint8_t>>& factoryConfiguration() {
    static const std::map<std::string, std::vector<std::uint8_t>> table{
        {"3.0", {0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 7, 7}},
        {"4.0",
         {0, 1, 1, 1, 1, 1, 0, 45, 0, 1, 1, 0, 2, 0, 2, 0, 1, 0, 0x0F, 0x0F, 0x0F, 0, 0, 1, 0, 7, 7, 7, 7}},
        {"5.0", {0, 1, 1, 0, 0, 0, 1, 0, 7, 7}},
    };
    return table;
}

// Old v3.0 firmware takes nine bytes in this order of addresses.
constexpr std::array<int, 9> shortV30FrameAddresses{1, 2, 3, 8, 4, 9, 5, 6, 7};

// Appends to bytes and may leave them partly filled on failure. writeFrame then treats the frame
// as malformed, so that is harmless.
bool decodeHex(const std::string& text, std::vector<std::uint8_t>& bytes) {
    if (text.size() % 2 != 0) return false;
    for (std::size_t k = 0; k < text.size(); k += 2) {
        const int high = HexDigitValue(text[k]);
        const int low = HexDigitValue(text[k + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

} // namespace

VirtualModule::VirtualModule(std::string hwVersion, std::string fwVersion)
    : hw_(std::move(hwVersion))
    , fw_(std::move(fwVersion)) {
    resetEeprom();
}

void VirtualModule::setMarkerReference(std::uint8_t r) {
    markerReference_ = r;
    eeprom_[46] = r;
    // Wraps modulo 256: R = 0x5A (90) gives 63, and R = 10 gives 239.
    eeprom_[47] = static_cast<std::uint8_t>(r - 27);
}

void VirtualModule::resetEeprom() {
    eeprom_.fill(0);
    const auto& table = factoryConfiguration();
    if (auto it = table.find(hw_); it != table.end())
        std::copy(it->second.begin(), it->second.end(), eeprom_.begin() + 1);
    // fill zeroed 46 and 47, so the current reference is written back rather than the default.
    setMarkerReference(markerReference_);
    for (int column = 0; column < 20; ++column)
        eeprom_[48 + column] = static_cast<std::uint8_t>(1u << (column % 8));
    eeprom_[68] = 20; // 100 ms per column
    eeprom_[69] = 2;
    if (hw_ == "4.0") {
        eeprom_[70] = 0;
        eeprom_[71] = 0;
        eeprom_[72] = 10;
    }
}

std::string VirtualModule::receive(std::uint8_t byte) {
    // Upload bytes are not added to the frame log or line buffer. Noise applies to them as to any
    // non-identification answer.
    if (xmodem_) return faults_.silent ? std::string() : noisy(xmodemByte(byte), false);
    if (byte != CR) {
        // Bytes past 4096 are dropped until the CR comes, which bounds memory on a line that never
        // ends.
        if (line_.size() < 4096) line_ += static_cast<char>(byte);
        return {};
    }
    std::string line;
    line.swap(line_);
    // Trimming only at 2000 entries, and then by 1000, keeps the cost rare while always holding at
    // least the latest framesKept.
    if (frames_.size() >= 2 * framesKept)
        frames_.erase(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(framesKept));
    frames_.push_back(line);
    std::string answer = command(line);
    // Only ":" is exempt from noise, because command already returns its fixed garbage
    // identification.
    return faults_.silent ? std::string() : noisy(std::move(answer), line == ":");
}

void VirtualModule::restart() {
    commMode_ = false;
    expectFrame_ = false;
    xmodem_ = false;
    identifyRequests_ = 0;
    line_.clear();
    block_.clear();
    cancelSeen_ = false;
    naksLeft_ = 0;
}

// With the garbage fault every answer becomes noise of its length: no CR, ACK, NAK or NUL among it,
// so nothing in it passes for an answer. The identification has its fixed garbage already.
std::string VirtualModule::noisy(std::string answer, bool identification) const {
    // An empty answer stays empty, so the garbage fault never invents an answer where the module
    // is silent.
    if (!faults_.garbage || identification || answer.empty()) return answer;
    static constexpr std::string_view noise = "\xFF\x13\x80G#rb\x7F";
    for (std::size_t i = 0; i < answer.size(); ++i)
        answer[i] = noise[i % noise.size()];
    return answer;
}

std::string VirtualModule::command(const std::string& line) {
    // The line after WRITE is taken as the frame whatever it holds, even ":" or a command.
    if (expectFrame_) {
        expectFrame_ = false;
        return writeFrame(line);
    }
    if (line == ":") {
        ++identifyRequests_;
        // With answerFromRequest = 3, the first two ":" get nothing and the third is answered.
        // restart resets the count.
        if (identifyRequests_ < faults_.answerFromRequest) return {};
        // The garbage identification leaves commMode_ false, so every later command is ignored.
        if (faults_.garbage) return std::string("\x00\xFF\x13\x80G#rb\x7F", 10);
        commMode_ = true;
        return "HW" + hw_ + "FW" + fw_ + CR;
    }
    if (!commMode_) return {};
    if (line == "READ") return readReply();
    if (line == "WRITE") {
        expectFrame_ = true;
        return std::string("OK") + CR;
    }
    // On other hardware FWWRT falls through to no answer. Starting clears the previous image and
    // counters, and the NAK asks the sender for checksum mode.
    if (line == "FWWRT" && hw_ == "4.0") {
        xmodem_ = true;
        block_.clear();
        expectedBlock_ = 1;
        naksLeft_ = faults_.nakBurst;
        blocksSeen_ = 0;
        cancelSeen_ = false;
        firmware_.clear();
        firmwareComplete_ = false;
        return std::string(1, static_cast<char>(NAK));
    }
    if (line == "END") {
        commMode_ = false;
        return std::string("OK") + CR;
    }
    return {};
}

std::string VirtualModule::readReply() const {
    std::string text;
    unsigned sum = 0;
    // With readCount_ 128, addresses 1..128 go out, then the marker, then the low byte of the sum
    // of all of them.
    for (int address = 1; address <= readCount_ && address < static_cast<int>(eepromSize); ++address) {
        text += hexPair(eeprom_[address]);
        sum += eeprom_[address];
    }
    text += hexPair(markerReference_);
    sum += markerReference_;
    if (faults_.wrongReadChecksum) sum += 1;
    text += hexPair(sum & 0xFF);
    // A trailer the configurator never decodes.
    text += hw_ == "4.0" ? "\r\nOK\r\n\r\n" : "\r\nOK\r\n";
    return text;
}

std::string VirtualModule::writeFrame(const std::string& frame) {
    const WriteTokens tokens = tokensFor(hw_, frame);
    std::vector<std::uint8_t> bytes;
    // Layout: generation byte, first address, count, data, CRC. A count of 9 needs 13 bytes, which
    // is 26 hex characters.
    const bool wellFormed = decodeHex(frame, bytes) && bytes.size() >= 4 && bytes.size() == bytes[2] + 4u;
    const auto gen = generation();
    // The version test comes first and applies only to well-formed frames. Malformed frames get
    // the CRC token instead.
    if (faults_.versionError || (wellFormed && (!gen || bytes[0] != generationByte(*gen))))
        return tokens.versionError + CR;
    if (faults_.crcError || !wellFormed ||
        Crc8(std::span<const std::uint8_t>(bytes.data(), bytes.size() - 1)) != bytes.back())
        return tokens.crcError + CR;

    const std::uint8_t first = bytes[1];
    const std::uint8_t count = bytes[2];
    // The firmware check is a string comparison. In this case data byte i goes to the address in
    // the table, so the fourth byte lands at 8.
    const bool shortV30 = hw_ == "3.0" && fw_ < std::string("5.0") && first == 1 && count == 9;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t address =
            shortV30 ? static_cast<std::size_t>(shortV30FrameAddresses[i]) : first + i;
        // Addresses past 255 are skipped: first 250 with count 10 writes only 250..255.
        if (address < eepromSize) eeprom_[address] = bytes[3 + i];
    }
    return tokens.written + CR;
}

std::string VirtualModule::xmodemByte(std::uint8_t byte) {
    // Between blocks only SOH, EOT and CAN matter; any other byte is ignored.
    if (block_.empty()) {
        if (byte == EOT) {
            endUpload();
            if (faults_.eotUnanswered) return {};
            return std::string(1, static_cast<char>(ACK));
        }
        // Two CANs in a row: the sender broke off. What arrived stays for inspection.
        if (byte == CAN && cancelSeen_) {
            xmodem_ = false;
            cancelSeen_ = false;
            return {};
        }
        // A CAN followed by any byte other than CAN clears the flag.
        cancelSeen_ = byte == CAN;
        if (byte == SOH) block_.push_back(byte);
        return {};
    }
    block_.push_back(byte);
    if (block_.size() < xmodemBlockSize) return {};

    ++blocksSeen_;
    const std::string usual = xmodemBlock();
    // Zero-based: the first complete block uses blockAnswers[0]. Repeats count too.
    const std::size_t scripted = static_cast<std::size_t>(blocksSeen_ - 1);
    // The block is still judged, so counters advance, and then it is undone so the resend is
    // stored.
    if (faults_.silentFromBlock > 0 && blocksSeen_ >= faults_.silentFromBlock) {
        undoLastBlock();
        return {};
    }
    if (scripted >= faults_.blockAnswers.size() || faults_.blockAnswers[scripted] == 'A') return usual;
    // Any script entry other than 'A' drops the stored block, so the sender's retry counts as new
    // rather than as a repeat.
    undoLastBlock();
    switch (faults_.blockAnswers[scripted]) {
    case 'N':
        return std::string(1, static_cast<char>(NAK));
    case '0':
        return std::string(1, '\0');
    case '?':
        return "?\x7F";
    case 'F':
        return std::string(300, '\x15'); // a flood, of NAKs at that
    default:
        return {};
    }
}

// Judges the complete block in block_ as a checksum-mode receiver does and stores a new good one.
std::string VirtualModule::xmodemBlock() {
    std::vector<std::uint8_t> block;
    block.swap(block_);
    lastBlockStored_ = false;
    unsigned sum = 0;
    for (std::size_t i = 3; i < 131; ++i)
        sum += block[i];
    const bool good = static_cast<std::uint8_t>(block[1] + block[2]) == 0xFF && (sum & 0xFF) == block[131];
    const std::string ack(1, static_cast<char>(ACK));
    const std::string nak(1, static_cast<char>(NAK));
    if (!good) return nak;
    // The previous block number is acknowledged but not stored. Both sides are uint8, so after
    // block 255 the next expected is 0.
    if (block[1] == static_cast<std::uint8_t>(expectedBlock_ - 1)) return ack; // repeated block
    if (block[1] != expectedBlock_) return nak;
    // Only good, in-sequence blocks are NAKed by the burst, one per count.
    if (naksLeft_ > 0) {
        --naksLeft_;
        return nak;
    }
    firmware_.insert(firmware_.end(), block.begin() + 3, block.begin() + 131);
    ++expectedBlock_;
    lastBlockStored_ = true;
    return ack;
}

// A block the sender never saw acknowledged is sent again; the receiver must not count it twice.
void VirtualModule::undoLastBlock() {
    if (!lastBlockStored_) return;
    // Removes the 128 data bytes that were just appended.
    firmware_.resize(firmware_.size() - (xmodemBlockSize - 4));
    --expectedBlock_;
    lastBlockStored_ = false;
}

void VirtualModule::endUpload() {
    xmodem_ = false;
    firmwareComplete_ = true;
    const std::string image(firmware_.begin(), firmware_.end());
    // Takes the three characters after the first "HW4.0FW" in the image as the new firmware
    // version.
    if (const auto at = image.find("HW4.0FW"); at != std::string::npos) fw_ = image.substr(at + 7, 3);
    if (!firmwareFile_.empty())
        replaceFile(QString::fromStdString(firmwareFile_),
                    QByteArray(image.data(), static_cast<qsizetype>(image.size())));
}

bool VirtualModule::loadDumpText(std::string_view content) {
    // 768 characters, 0x02 plus two hex digits per address. Decoding goes into a copy, so a bad
    // record changes nothing.
    if (content.size() != dumpSize) return false;
    std::array<std::uint8_t, eepromSize> loaded{};
    for (std::size_t i = 0; i < eepromSize; ++i) {
        const char* record = content.data() + 3 * i;
        const int high = HexDigitValue(record[1]);
        const int low = HexDigitValue(record[2]);
        if (record[0] != 2 || high < 0 || low < 0) return false;
        loaded[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    eeprom_ = loaded;
    // Only address 46 is read back; address 47 is not checked.
    markerReference_ = eeprom_[46];
    return true;
}

void VirtualModule::loadBytes(const std::array<std::optional<std::uint8_t>, eepromSize>& bytes) {
    for (std::size_t a = 0; a < eepromSize; ++a)
        if (bytes[a]) eeprom_[a] = *bytes[a];
    markerReference_ = eeprom_[46];
}

std::string VirtualModule::dumpText() const {
    std::string content;
    for (std::uint8_t byte : eeprom_) {
        content += '\x02';
        content += hexPair(byte);
    }
    return content;
}

} // namespace kolvex
