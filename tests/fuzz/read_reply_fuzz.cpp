// The READ reply of each generation, decoded into the image, the configuration and the presets.
#include "FuzzSupport.h"

#include "image/ConfigValues.h"
#include "image/ConfigurationLayout.h"
#include "link/ImageRead.h"
#include "presets/PresetOperations.h"
#include "service/EepromTable.h"

#include <cstdio>
#include <string>

using namespace kolvex;

namespace {

// Uppercase hex, so 10 becomes "0A".
std::string hexPair(std::uint8_t byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

// What a module sends for an image: the hex text, R, C and a trailer nobody decodes.
std::string moduleReply(Generation generation, const DecodedImage& decoded) {
    // Address 0 is not sent, since it is always 0 in the image. A count of 5 gives an image of 4
    // bytes, so pairs for addresses 1 to 3, then R and C: 5 pairs in all.
    std::string reply;
    for (std::size_t address = 1; address < decoded.image.size(); ++address)
        reply += hexPair(decoded.image[address]);
    reply += hexPair(decoded.markerReference) + hexPair(decoded.checksum);
    // 'Z' is no hex digit, so the trailer can only pass if the decoder skips it.
    reply += std::string(2 * generationProtocol(generation).readTrailerPairs, 'Z');
    return reply;
}

void checkConfiguration(Generation generation, const std::vector<std::uint8_t>& image) {
    const auto values = configurationFromImage(generation, image);
    const ConfigLayout& layout = configLayout(generation);
    // The values exist exactly when the image reaches the end of the layout's page.
    FUZZ_REQUIRE(values.has_value() == (image.size() >= std::size_t(layout.firstAddress) + layout.byteCount));
    if (!values) return;
    // Written back and read again, the page shows the same values.
    std::vector<std::uint8_t> written = image;
    const std::vector<std::uint8_t> bytes = configurationBytes(*values);
    FUZZ_REQUIRE(bytes.size() == layout.byteCount);
    // The copy stays in range because values were only found when the image covers the page.
    std::copy(bytes.begin(), bytes.end(), written.begin() + layout.firstAddress);
    FUZZ_REQUIRE(configurationFromImage(generation, written) == values);
    // The layout's fixed bytes must come out of the write with their set values.
    for (const auto& constant : layout.constantBytes)
        FUZZ_REQUIRE(written[constant.address] == constant.value);
}

void checkPresets(Generation generation, const std::vector<std::uint8_t>& image) {
    const auto grid = presetsFromImage(generation, image);
    if (!grid) return;
    std::vector<std::uint8_t> written = image;
    const std::vector<std::uint8_t> bytes = presetBytes(*grid);
    // The presets are written from address 48, so the image must hold all their bytes from there.
    FUZZ_REQUIRE(48 + bytes.size() <= written.size());
    std::copy(bytes.begin(), bytes.end(), written.begin() + 48);
    FUZZ_REQUIRE(presetsFromImage(generation, written) == grid);
}

void checkServiceTable(Generation generation, const std::vector<std::uint8_t>& image) {
    EepromTable table;
    table.fillFromImage(image);
    const ServiceFrame frame = serviceWriteFrame(table, generation);
    // A shorter image leaves some of the cells from 1 to writtenCount unfilled, and then the frame
    // may refuse.
    if (image.size() <= EepromTable::writtenCount) return;
    // Every byte the module sent is a whole byte: the service write takes the table as it is.
    FUZZ_REQUIRE(frame.ok());
    FUZZ_REQUIRE(frame.frame.size() == 2 * (3 + EepromTable::writtenCount + 1) + 1);
    // Cell a sits at 6 + 2(a-1), after three leading pairs. So address 1 is at 6 and address 2 at
    // 8, each as uppercase hex.
    for (int address = 1; address <= EepromTable::writtenCount; ++address)
        FUZZ_REQUIRE(frame.frame.substr(6 + 2 * (address - 1), 2) == hexPair(image[address]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const Generation generation = allGenerations[data[0] % 3];
    const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);

    const DecodedImage decoded = decodeReadReply(generation, reply);
    // A decode may end only in these three result codes.
    FUZZ_REQUIRE(decoded.resultCode == 0 || decoded.resultCode == 21 || decoded.resultCode == 22);
    if (!decoded.accepted()) {
        FUZZ_REQUIRE(decoded.image.empty());
        return 0;
    }
    FUZZ_REQUIRE(decoded.count >= 3 && decoded.count <= 255);
    FUZZ_REQUIRE(decoded.image.size() == std::size_t(decoded.count) - 1);
    FUZZ_REQUIRE(decoded.image[0] == 0);
    // The checksum is the 8-bit sum of R and the image from address 1, wrapping at 256. For
    // example, R 0xF0 plus one byte 0x20 gives 0x10.
    std::uint8_t sum = decoded.markerReference;
    for (std::size_t address = 1; address < decoded.image.size(); ++address)
        sum = static_cast<std::uint8_t>(sum + decoded.image[address]);
    FUZZ_REQUIRE(sum == decoded.checksum);
    if (generationProtocol(generation).zeroChecksumRefused) FUZZ_REQUIRE(decoded.checksum != 0);

    // The image re-encodes to a reply that decodes to the same image, with or without the echo.
    const std::string again = moduleReply(generation, decoded);
    // The same reply must decode alike with and without the "READ\r" echo in front.
    for (const std::string& text : {again, "READ\r" + again}) {
        const DecodedImage redecoded = decodeReadReply(generation, text);
        FUZZ_REQUIRE(redecoded.accepted());
        FUZZ_REQUIRE(redecoded.image == decoded.image);
        FUZZ_REQUIRE(redecoded.markerReference == decoded.markerReference);
        FUZZ_REQUIRE(redecoded.count == decoded.count);
    }

    checkConfiguration(generation, decoded.image);
    checkPresets(generation, decoded.image);
    checkServiceTable(generation, decoded.image);
    return 0;
}
