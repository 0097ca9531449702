#include "cli/WriteVerify.h"

#include "image/ConfigurationLayout.h"
#include "image/ImageRead.h"
#include "link/Protocol.h"

namespace kolvex {

std::string readBackRefusal(const IdentifyOutcome& identity, Generation generation) {
    const std::string_view minimum = generationProtocol(generation).minimumReadFirmware;
    if (minimum.empty() || compareVersions(identity.fwVersion, std::string(minimum)) >= 0) return {};
    return "--verify cannot be kept: RC Kolvex v" + std::string(hardwareVersion(generation)) +
           " with firmware " + identity.fwVersion + " cannot be read back (firmware " + std::string(minimum) +
           " or newer can); nothing was written";
}

std::string verifyWrite(FrameExchange& link, const IdentifyOutcome& identity, Generation generation,
                        const SentBytes& sent) {
    const DecodedImage image = readModuleImage(link, identity, generation);
    if (!image.accepted())
        return "the module confirmed the write, but reading it back failed with result code " +
               std::to_string(image.resultCode);
    std::string differences;
    for (const auto& [address, value] : sent) {
        if (address > image.lastAddress()) {
            differences +=
                "\n  address " + std::to_string(address) + ": sent " + hexPair(value) + ", not read back";
            continue;
        }
        const std::uint8_t back = image.image[static_cast<std::size_t>(address)];
        if (back != value)
            differences += "\n  address " + std::to_string(address) + ": sent " + hexPair(value) +
                           ", read back " + hexPair(back);
    }
    if (differences.empty()) return {};
    return "the module confirmed the write, but reads back otherwise:" + differences;
}

} // namespace kolvex
