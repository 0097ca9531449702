#include "link/MessageText.h"

namespace kolvex {

std::string withPlainLineBreaks(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            result += c;
            continue;
        }
        // CR LF and LF CR pairs are one line end
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
        result += '\n';
    }
    return result;
}

} // namespace kolvex
