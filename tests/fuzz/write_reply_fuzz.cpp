// The judges of the module's reply to a configuration, preset or service write.
#include "FuzzSupport.h"

#include "image/ConfigurationLayout.h"
#include "link/ImageWrite.h"
#include "presets/PresetLayout.h"

using namespace kolvex;

namespace {

bool holds(std::string_view reply, std::string_view token) {
    return reply.find(token) != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const Generation generation = allGenerations[data[0] % 3];
    const std::uint8_t successCode = data[1];
    const std::string_view reply(reinterpret_cast<const char*>(data + 2), size - 2);

    const WriteTokens& tokens = generationProtocol(generation).tokens;
    const std::uint8_t code = judgeWriteReply(generation, reply, successCode);
    FUZZ_REQUIRE(code == judgeWriteReply(tokens, reply, successCode));
    for (const WriteTokens* judged : {&tokens, &presetLayout(generation).tokens}) {
        const std::uint8_t result = judgeWriteReply(*judged, reply, successCode);
        // A write counts as done only on the written token, and never past an error token.
        std::uint8_t expected = 23;
        if (holds(reply, judged->versionError))
            expected = 30;
        else if (holds(reply, judged->crcError))
            expected = 21;
        else if (holds(reply, judged->written))
            expected = successCode;
        FUZZ_REQUIRE(result == expected);
        if (result == successCode && successCode != 23 && successCode != 21 && successCode != 30)
            FUZZ_REQUIRE(holds(reply, judged->written));
    }
    return 0;
}
