/*
 * Recognises the module's answer to ":" CR at a position in text. One function accepts an answer
 * cut short at the text's end; the other also requires the full length and, on request, the CR.
 */
#include "link/IdentificationAnswer.h"

namespace kolvex {

bool fitsIdentificationAnswer(std::string_view text, std::size_t at) {
    // at equal to the size gives an empty part, which fits. This is how a reply ending right
    // before an answer's head is treated.
    if (at > text.size()) return false;
    const std::string_view part = text.substr(at, identificationAnswerLength);
    for (std::size_t i = 0; i < part.size(); ++i) {
        // Version positions 2..4 and 7..9 accept any byte except ":" and CR.
        const bool fits = i == 0   ? part[i] == 'H'
                          : i == 1 ? part[i] == 'W'
                          : i == 5 ? part[i] == 'F'
                          : i == 6 ? part[i] == 'W'
                                   : part[i] != ':' && part[i] != '\r';
        if (!fits) return false;
    }
    return true;
}

bool identificationAnswerAt(std::string_view text, std::size_t at, bool withCr) {
    const std::size_t length = identificationAnswerLength + (withCr ? 1 : 0);
    // The length is checked first, so a cut answer fails here even though its head fits.
    if (at > text.size() || text.size() - at < length) return false;
    return fitsIdentificationAnswer(text, at) && (!withCr || text[at + identificationAnswerLength] == '\r');
}

} // namespace kolvex
