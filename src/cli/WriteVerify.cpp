/*
 * Provides the two checks behind --verify. Before writing, it tests whether the identified
 * module's firmware meets its generation's minimum for reading back. After writing, it reads the
 * image back and compares every sent byte.
 */
#include "cli/WriteVerify.h"

#include "cli/CliText.h"
#include "image/ConfigurationLayout.h"
#include "link/ImageRead.h"
#include "link/Protocol.h"

namespace kolvex {

std::string readBackRefusal(const IdentifyOutcome& identity, Generation generation) {
    const std::string_view minimum = generationProtocol(generation).minimumReadFirmware;
    // An empty minimum means every firmware can be read back. A version equal to the minimum
    // passes, since the comparison only needs to be at least 0.
    if (minimum.empty() || compareVersions(identity.fwVersion, std::string(minimum)) >= 0) return {};
    return cliText(QT_TRANSLATE_NOOP("Cli",
                                     "--verify nelze dodržet: RC Kolvex v%1 s firmware %2 nelze zpětně "
                                     "vyčíst (firmware %3 nebo novější ano); nic nebylo zapsáno"),
                   {hardwareVersion(generation), identity.fwVersion, minimum});
}

std::string verifyWrite(FrameExchange& link, const IdentifyOutcome& identity, Generation generation,
                        const SentBytes& sent) {
    const DecodedImage image = readModuleImage(link, identity, generation);
    if (!image.accepted())
        return cliText(
            QT_TRANSLATE_NOOP("Cli", "modul zápis potvrdil, ale zpětné čtení selhalo s kódem výsledku %1"),
            {image.resultCode});
    std::string differences;
    for (const auto& [address, value] : sent) {
        // Addresses past the image's last address are reported as not read back instead of being
        // indexed.
        if (address > image.lastAddress()) {
            differences += cliText(QT_TRANSLATE_NOOP("Cli", "\n  adresa %1: odesláno %2, zpět nevyčteno"),
                                   {address, hexPair(value)});
            continue;
        }
        const std::uint8_t back = image.image[static_cast<std::size_t>(address)];
        if (back != value)
            differences += cliText(QT_TRANSLATE_NOOP("Cli", "\n  adresa %1: odesláno %2, zpět vyčteno %3"),
                                   {address, hexPair(value), hexPair(back)});
    }
    // Each difference begins with a newline, so the message lists one address per line after its
    // colon.
    if (differences.empty()) return {};
    return cliText(QT_TRANSLATE_NOOP("Cli", "modul zápis potvrdil, ale zpět vyčte něco jiného:%1"),
                   {differences});
}

} // namespace kolvex
