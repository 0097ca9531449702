// A firmware file's check: the image is the file's bytes, its blocks are those bytes padded with 0x1A,
// and it is valid exactly when "HW4.0FW" starts within the file, with the three characters after it.
#include "FuzzSupport.h"

#include "service/FirmwareImage.h"

using namespace kolvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::scratchPath("firmware.bin");
    fuzz::writeScratch(path, bytes);
    const FirmwareLoad load = loadFirmwareFile(path);

    const std::string padded = std::string(bytes) + std::string(firmwareSignature.size() + 3,
                                                                static_cast<char>(FirmwareImage::padding));
    const auto at = padded.find(firmwareSignature);
    const std::string expected = at < size ? padded.substr(at + firmwareSignature.size(), 3) : std::string();
    FUZZ_REQUIRE(load.version == expected);
    FUZZ_REQUIRE(load.valid() == !expected.empty());
    if (!load.valid()) return 0;

    const FirmwareImage& image = load.image;
    FUZZ_REQUIRE(image.size() == size);
    FUZZ_REQUIRE(std::equal(image.bytes().begin(), image.bytes().end(), data, data + size));
    FUZZ_REQUIRE(FirmwareImage(image.bytes()).version() == load.version);
    std::string blocks;
    for (std::size_t k = 0; k < image.blockCount(); ++k) {
        const auto block = image.block(k);
        blocks.append(block.begin(), block.end());
    }
    FUZZ_REQUIRE(blocks.size() == image.blockCount() * FirmwareImage::blockSize);
    FUZZ_REQUIRE(blocks.size() >= size && blocks.size() < size + FirmwareImage::blockSize);
    FUZZ_REQUIRE(blocks.compare(0, size, bytes) == 0);
    FUZZ_REQUIRE(blocks.find_first_not_of(static_cast<char>(FirmwareImage::padding), size) ==
                 std::string::npos);
    return 0;
}
