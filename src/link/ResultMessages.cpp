/*
 * Turns a result code into the kind and text of the box that ends an operation, using the row that
 * findResultCode returns. ShowResult then hands that box to the Prompter.
 */
#include "link/ResultMessages.h"

#include "language/Language.h"

#include <QtGlobal>

namespace kolvex {

ResultMessage resultMessage(std::uint8_t code, std::optional<Generation> selectedPage) {
    const ResultCodeInfo* entry = findResultCode(code);
    // A code the table does not hold gives an empty plain box.
    if (!entry) return {BoxKind::Plain, ""};
    std::string text;
    // Only numbered rows get the prefix: code 21 starts with "ERROR#21", and the translated text
    // follows it directly.
    if (entry->numbered) text = "ERROR#" + std::to_string(code);
    text += translateUtf8("ResultMessages", entry->text.data());
    if (!entry->tail.empty()) text += translateUtf8("ResultMessages", entry->tail.data());
    // Only code 30 adds the hardware version, and only when a generation page was chosen.
    if (code == ResultCode::UnsupportedHardware && selectedPage) text += hardwareVersion(*selectedPage);
    return {entry->kind, text};
}

std::string unconfirmedWriteText() {
    return translateUtf8("ResultMessages", unconfirmedWriteNote.data());
}

void ShowResult(Prompter& prompter, std::uint8_t code, std::optional<Generation> selectedPage) {
    const ResultMessage message = resultMessage(code, selectedPage);
    prompter.showMessage(message.kind, message.text);
}

} // namespace kolvex
