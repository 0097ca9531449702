/*
 * Decides which of the 29 communication buttons are usable, working purely by object name. Each
 * public function builds one Named map of the window's named widgets, then walks a fixed table.
 * When enabling, a button is switched on only if its data condition in that table holds. Disabling
 * ignores the conditions. commButtonStates and restoreCommButtonStates snapshot and put back each
 * button's own flag, so an operation can leave the buttons exactly as it found them.
 */
#include "app/ui/CommButtons.h"

#include "pagekit/ui/PageWidgets.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <array>

namespace kolvex {

namespace {

// What must already be on the page before a button may be enabled: nothing, a table holding data
// (the table is then enabled), or a loaded firmware file.
enum class Needs { Nothing, TableData, FirmwareFile };

struct CommButton {
    const char* name;
    Needs needs;
    const char* source; // the table or label the data condition looks at
};

// The table's order is the order in which SetCommButtonsEnabled visits the buttons and
// commButtonNames lists them; an entry whose button is not found under root is skipped.
constexpr std::array<CommButton, 29> commButtons{{
    {"btnAutodetekce30", Needs::Nothing, nullptr},
    {"btnAutodetekce40", Needs::Nothing, nullptr},
    {"btnAutodetekce50", Needs::Nothing, nullptr},
    {"btnREADCFG30", Needs::Nothing, nullptr},
    {"btnWRTCFG30", Needs::Nothing, nullptr},
    {"btnREADDATA30", Needs::Nothing, nullptr},
    {"btnWRTDATA30", Needs::Nothing, nullptr},
    {"btnServiceRead30", Needs::Nothing, nullptr},
    {"btnServiceWrite30", Needs::TableData, "StringGrid30"},
    {"btnOpenEEPFile30", Needs::Nothing, nullptr},
    {"btnSaveEEPFile30", Needs::TableData, "StringGrid30"},
    {"btnREADCFG40", Needs::Nothing, nullptr},
    {"btnWRTCFG40", Needs::Nothing, nullptr},
    {"btnREADDATA40", Needs::Nothing, nullptr},
    {"btnWRTDATA40", Needs::Nothing, nullptr},
    {"btnServiceRead40", Needs::Nothing, nullptr},
    {"btnServiceWrite40", Needs::TableData, "StringGrid40"},
    {"btnOpenEEPFile40", Needs::Nothing, nullptr},
    {"btnSaveEEPFile40", Needs::TableData, "StringGrid40"},
    {"btnOpenFw", Needs::Nothing, nullptr},
    {"btnWriteFw", Needs::FirmwareFile, "lblFileFwVersion"},
    {"btnREADCFG50", Needs::Nothing, nullptr},
    {"btnWRTCFG50", Needs::Nothing, nullptr},
    {"btnREADDATA50", Needs::Nothing, nullptr},
    {"btnWRTDATA50", Needs::Nothing, nullptr},
    {"btnServiceRead50", Needs::Nothing, nullptr},
    {"btnServiceWrite50", Needs::TableData, "StringGrid50"},
    {"btnOpenEEPFile50", Needs::Nothing, nullptr},
    {"btnSaveEEPFile50", Needs::TableData, "StringGrid50"},
}};

// Usable without a converter: they only load a file into the table.
constexpr std::array<const char*, 3> enabledAtStart{"btnOpenEEPFile30", "btnOpenEEPFile40",
                                                    "btnOpenEEPFile50"};

// These are exactly the seven table entries that carry a data condition; the list must be kept in
// step with commButtons by hand.
constexpr std::array<const char*, 7> needingData{
    "btnServiceWrite30", "btnSaveEEPFile30", "btnServiceWrite40", "btnSaveEEPFile40",
    "btnServiceWrite50", "btnSaveEEPFile50", "btnWriteFw"};

// The window's named widgets, found in one walk at every operation's start and end.
class Named {
public:
    // namedChildren is walked once here, so a single operation's lookups all share one snapshot of
    // the widget tree.
    explicit Named(QWidget* root)
        : byName_(namedChildren<QWidget>(*root)) {}
    // Returns null both for a missing name and for a widget of another type, so callers only need
    // a null check.
    template <typename T> T* find(const QString& name) const { return qobject_cast<T*>(byName_.value(name)); }
    // The cast to QAbstractButton means a non-button widget that happens to carry a button's name
    // is ignored.
    QWidget* button(const char* name) const { return find<QAbstractButton>(QLatin1String(name)); }

private:
    QHash<QString, QWidget*> byName_;
};

// The widget's own Enabled flag, whatever its parents are.
bool ownEnabled(const QWidget* widget) {
    // setEnabled(false) on the widget itself sets WA_ForceDisabled, while a disabled parent sets
    // only WA_Disabled. So a button on a disabled page still reports true here, and a null widget
    // reports false.
    return widget && !widget->testAttribute(Qt::WA_ForceDisabled);
}

// Tells whether the data the entry's condition names is present. Entries with Needs::Nothing
// always pass.
bool dataPresent(const Named& named, const CommButton& entry) {
    switch (entry.needs) {
    case Needs::Nothing:
        return true;
    case Needs::TableData:
        // The EEPROM table counts as holding data exactly when its own Enabled flag is set; a
        // missing table means no data.
        return ownEnabled(named.find<QWidget>(QLatin1String(entry.source)));
    case Needs::FirmwareFile: {
        const auto* label = named.find<QLabel>(QLatin1String(entry.source));
        // A missing label, or one still showing "---", means no firmware file is loaded.
        return label && label->text() != QLatin1String("---");
    }
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

// With enable false every button goes off; with true each button gets the result of its own data
// condition.
void setEnabled(const Named& named, bool enable) {
    for (const CommButton& entry : commButtons)
        if (QWidget* widget = named.button(entry.name))
            widget->setEnabled(enable && dataPresent(named, entry));
}

} // namespace

QStringList commButtonNames() {
    QStringList names;
    for (const CommButton& entry : commButtons)
        names << QLatin1String(entry.name);
    return names;
}

void SetCommButtonsEnabled(QWidget* root, bool enable) {
    setEnabled(Named(root), enable);
}

void setInitialCommButtons(QWidget* root) {
    const Named named(root);
    setEnabled(named, false);
    // Run after everything is off, so the three open buttons end up as the only enabled ones.
    for (const char* name : enabledAtStart)
        if (QWidget* widget = named.button(name)) widget->setEnabled(true);
}

void disableButtonsNeedingData(QWidget* root) {
    const Named named(root);
    for (const char* name : needingData)
        if (QWidget* widget = named.button(name)) widget->setEnabled(false);
}

// Holds only the buttons actually found, keyed by their table name.
QHash<QString, bool> commButtonStates(QWidget* root) {
    const Named named(root);
    QHash<QString, bool> states;
    for (const CommButton& entry : commButtons)
        if (QWidget* widget = named.button(entry.name))
            states.insert(QLatin1String(entry.name), ownEnabled(widget));
    return states;
}

// Names that no longer match a button under root are skipped, and buttons absent from states are
// left untouched.
void restoreCommButtonStates(QWidget* root, const QHash<QString, bool>& states) {
    const Named named(root);
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        if (QWidget* widget = named.find<QAbstractButton>(it.key())) widget->setEnabled(it.value());
}

} // namespace kolvex
