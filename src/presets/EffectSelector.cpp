/*
 * Keeps the effect list that the page's drop-down mirrors, with any placeholders stacked at its
 * front, and the current selection index. The entries start as the generation's effect names.
 * dropDown, closeUp, markEdited and markSaved add or remove a placeholder around the user's
 * actions. select maps an entry index back to the effect's position in the generation's list.
 */
#include "presets/EffectSelector.h"

#include "presets/PresetGrid.h"

#include <algorithm>

namespace kolvex {

EffectSelector::EffectSelector(Generation generation) {
    for (const PresetEffect& effect : presetLayout(generation).effects)
        entries_.emplace_back(effect.name);
}

std::string EffectSelector::currentText() const {
    if (current_ < 0 || current_ >= static_cast<int>(entries_.size())) return {};
    return entries_[static_cast<std::size_t>(current_)];
}

bool EffectSelector::placeholderFirst() const {
    return !entries_.empty() && entries_.front().find("...") != std::string::npos;
}

int EffectSelector::select(int index) {
    // An out-of-range index clears the selection instead of keeping the old one.
    current_ = index >= 0 && index < static_cast<int>(entries_.size()) ? index : -1;
    if (!isEffectText(currentText())) return -1;
    // Set/clear/invert may have stacked more than one placeholder in front: none of them counts.
    const auto before = entries_.begin() + current_;
    // Only exact placeholder entries before the selection are counted. For example, [placeholder,
    // placeholder, A, B] with index 3 gives 3 - 2 = 1, B's position.
    return current_ - static_cast<int>(std::count(entries_.begin(), before, std::string(effectPlaceholder)));
}

void EffectSelector::insertPlaceholder() {
    entries_.insert(entries_.begin(), std::string(effectPlaceholder));
    current_ = 0;
}

void EffectSelector::dropDown() {
    if (currentText().find("...") == std::string::npos || !placeholderFirst()) return;
    entries_.erase(entries_.begin());
    current_ = -1;
}

void EffectSelector::closeUp() {
    const std::string text = currentText();
    // An empty text means no selection; it brings the placeholder back just as the separator does.
    if (!text.empty() && text != effectSeparator) return;
    if (placeholderFirst())
        current_ = 0;
    else
        insertPlaceholder();
}

void EffectSelector::markEdited() {
    if (currentText().find("...") == std::string::npos) insertPlaceholder();
}

void EffectSelector::markSaved() {
    if (currentText().find('.') == std::string::npos) insertPlaceholder();
}

} // namespace kolvex
