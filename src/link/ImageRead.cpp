/*
 * Reads the module's image. readModuleImage checks the firmware minimum and sends "READ" CR, then
 * decodeReadReply turns the hex reply into bytes. The sum of every byte but the last must equal
 * that last byte. The image keeps a leading 0 followed by the data bytes.
 */
#include "link/ImageRead.h"

#include "link/GenerationProtocol.h"
#include "link/Protocol.h"
#include "link/ResultMessages.h"

#include <algorithm>
#include <string>

namespace kolvex {

namespace {

constexpr std::string_view readCommand = "READ";
// Address 1, the marker reference and the checksum: less cannot be an image.
constexpr int minimumCount = 3;
constexpr int maximumCount = 255;

DecodedImage failure(std::uint8_t code) {
    DecodedImage result;
    result.resultCode = code;
    return result;
}

} // namespace

DecodedImage decodeReadReply(Generation generation, std::string_view reply) {
    // An echoed command is removed together with the one character after it.
    if (reply.starts_with(readCommand)) reply.remove_prefix(std::min<std::size_t>(reply.size(), 5));
    if (reply.empty()) return failure(22);

    // For example, a 20-character reply with 3 trailer pairs gives 10 - 3 = 7 bytes. An odd last
    // character is ignored by the division.
    const long long count =
        static_cast<long long>(reply.size() / 2) - generationProtocol(generation).readTrailerPairs;
    // Code 21 is used for both too few and too many bytes.
    if (count < minimumCount || count > maximumCount) return failure(21);

    DecodedImage result;
    result.count = static_cast<int>(count);
    std::vector<std::uint8_t> bytes(result.count);
    std::uint8_t sum = 0;
    for (int i = 0; i < result.count; ++i) {
        // Not-hex characters are not refused one by one; the checksum guards against them.
        const int value = 16 * HexDigitValue(reply[2 * i]) + HexDigitValue(reply[2 * i + 1]);
        bytes[i] = static_cast<std::uint8_t>(value);
        // The sum wraps modulo 256 and leaves out the last byte, which is the checksum.
        if (i + 1 < result.count) sum = static_cast<std::uint8_t>(sum + bytes[i]);
    }
    result.checksum = bytes.back();
    result.markerReference = bytes[bytes.size() - 2];
    if (sum != result.checksum ||
        (result.checksum == 0 && generationProtocol(generation).zeroChecksumRefused)) {
        result.resultCode = checksumFailed;
        return result;
    }

    // For example, 7 decoded bytes give an image of 6: the leading 0 and the first five bytes.
    result.image.assign(1, 0);
    result.image.insert(result.image.end(), bytes.begin(), bytes.end() - 2);
    return result;
}

DecodedImage readModuleImage(FrameExchange& link, const IdentifyOutcome& identity, Generation generation) {
    const std::string_view minimum = generationProtocol(generation).minimumReadFirmware;
    // Firmware below the generation's minimum gives 31 before anything is sent.
    if (!minimum.empty() && compareVersions(identity.fwVersion, std::string(minimum)) < 0) return failure(31);
    // A refused send gives 22, the same as an empty reply.
    if (!link.sendText(std::string(readCommand) + CR)) return failure(22);
    return decodeReadReply(generation, link.readReply());
}

} // namespace kolvex
