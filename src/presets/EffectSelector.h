#pragma once

#include "presets/PresetLayout.h"

#include <string>
#include <vector>

namespace kolvex {

// The effect selector's entries and selection: the generation's effects, optionally preceded by the
// placeholder "Předvolené efekty ..." at index 0. The page mirrors it in its drop-down list.
class EffectSelector {
public:
    explicit EffectSelector(Generation generation);

    const std::vector<std::string>& entries() const { return entries_; }
    int currentIndex() const { return current_; } // -1: nothing selected
    std::string currentText() const;
    bool placeholderFirst() const;

    // The user picked entry index; returns the effect's position in the generation's list, or -1 for
    // the placeholder and the separator (which do nothing).
    int select(int index);
    void clearSelection() { current_ = -1; }

    // Opening the list: a shown placeholder is removed, leaving the effects and no selection.
    void dropDown();
    // Closing the list: without a real choice the placeholder comes back (once) and is selected.
    void closeUp();
    // Set / clear / invert all: unless the current text already holds "...", the placeholder is
    // inserted at index 0 and selected. Only the current text decides.
    void markEdited();
    // After a preset file was saved: the same when the current text holds no full stop.
    void markSaved();

private:
    void insertPlaceholder();

    std::vector<std::string> entries_;
    int current_ = -1;
};

} // namespace kolvex
