/*
 * Builds and updates the converter and module information boxes of the generation pages. The label
 * widgets are found again later by object names made by converterLabelName. Every show function
 * writes the same label kind on all generations' pages through setText and setLook, skipping pages
 * whose label is missing. createConverterBox must therefore have run for a page before its labels
 * can change.
 */
#include "app/ui/ConverterBox.h"

#include "language/Language.h"

#include "pagekit/ui/PageWidgets.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace kolvex {

namespace {

// Shown in every value label until a search or identification fills it.
const QString emptyText = QStringLiteral("---");
// The firmware colours: dark green when the converter firmware is supported, red when it is not.
// Module labels use plain black.
const QColor supportedColour(0, 128, 0);
const QColor unsupportedColour(255, 0, 0);
const QColor moduleColour(0, 0, 0);

struct LabelEntry {
    ConverterLabel label;
    const char* stem;
    const char* caption;
};

// Each entry links a label kind to its object-name stem and a caption. The caption is only marked
// for translation here and is translated when the box is built.
constexpr std::array<LabelEntry, 6> converterLabels{{
    {ConverterLabel::Name, "ftName", QT_TRANSLATE_NOOP("ConverterBox", "Název:")},
    {ConverterLabel::Serial, "ftSN", QT_TRANSLATE_NOOP("ConverterBox", "Sériové číslo:")},
    {ConverterLabel::Firmware, "ftFW", QT_TRANSLATE_NOOP("ConverterBox", "Verze firmware:")},
    {ConverterLabel::Type, "ftType", QT_TRANSLATE_NOOP("ConverterBox", "Typ:")},
    {ConverterLabel::Driver, "ftDrv", QT_TRANSLATE_NOOP("ConverterBox", "Verze ovladače:")},
    {ConverterLabel::Library, "ftLbr", QT_TRANSLATE_NOOP("ConverterBox", "Verze knihovny:")},
}};

constexpr std::array<LabelEntry, 2> moduleLabels{{
    {ConverterLabel::ModuleHw, "lblRCsHWVersion", QT_TRANSLATE_NOOP("ConverterBox", "Verze HW:")},
    {ConverterLabel::ModuleFw, "lblRCsFWVersion", QT_TRANSLATE_NOOP("ConverterBox", "Verze FW:")},
}};

// Searches both tables; a kind found in neither falls back to the first entry, the Name label.
const LabelEntry& entryOf(ConverterLabel label) {
    for (const LabelEntry& entry : converterLabels)
        if (entry.label == label) return entry;
    for (const LabelEntry& entry : moduleLabels)
        if (entry.label == label) return entry;
    return converterLabels.front();
}

// Finds the label anywhere below root, not just among its direct children.
QLabel* labelOf(QWidget* root, ConverterLabel label, Generation generation) {
    return root->findChild<QLabel*>(converterLabelName(label, generation));
}

void setText(QWidget* root, ConverterLabel label, const QString& text) {
    for (Generation generation : allGenerations)
        if (QLabel* widget = labelOf(root, label, generation)) widget->setText(text);
}

// Changes the colour through a copy of the label's palette (WindowText role) and sets bold through
// a copy of its font, so every other palette entry and font attribute stays as it was.
void setLook(QWidget* root, ConverterLabel label, const QColor& colour, bool bold) {
    for (Generation generation : allGenerations) {
        QLabel* widget = labelOf(root, label, generation);
        if (!widget) continue;
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, colour);
        widget->setPalette(palette);
        QFont font = widget->font();
        font.setBold(bold);
        widget->setFont(font);
    }
}

// Its iterators are typed for the six-entry converter table, which is why the two-entry module box
// is built inline in createConverterBox.
QGroupBox* makeBox(QWidget* parent, const QString& title, Generation generation,
                   const std::array<LabelEntry, 6>::const_iterator begin,
                   const std::array<LabelEntry, 6>::const_iterator end) {
    auto* box = new QGroupBox(title, parent);
    auto* form = new QFormLayout(box);
    for (auto it = begin; it != end; ++it) {
        auto* value = new QLabel(emptyText, box);
        value->setObjectName(converterLabelName(it->label, generation));
        form->addRow(translate("ConverterBox", it->caption), value);
    }
    return box;
}

} // namespace

QString converterLabelName(ConverterLabel label, Generation generation) {
    // The single spelling exception: v4.0 firmware gives "ftFw40" rather than stem "ftFW" plus the
    // suffix.
    if (label == ConverterLabel::Firmware && generation == Generation::V40) return QStringLiteral("ftFw40");
    return suffixed(entryOf(label).stem, generation);
}

QWidget* createConverterBox(Generation generation, QWidget* parent) {
    auto* column = new QWidget(parent);
    // The column gets a per-generation name such as "pnlConverter" plus the generation suffix, as
    // suffixed builds it.
    column->setObjectName(suffixed("pnlConverter", generation));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeBox(column, translate("ConverterBox", "Převodník KX_USBLNK: "), generation,
                              converterLabels.begin(), converterLabels.end()));

    // Its rows follow the same pattern as makeBox, only over moduleLabels.
    auto* module = new QGroupBox(translate("ConverterBox", "RC Kolvex: "), column);
    auto* form = new QFormLayout(module);
    for (const LabelEntry& entry : moduleLabels) {
        auto* value = new QLabel(emptyText, module);
        value->setObjectName(converterLabelName(entry.label, generation));
        form->addRow(translate("ConverterBox", entry.caption), value);
    }
    layout->addWidget(module);
    // The autodetect button's name matches the "btnAutodetekce" entries that CommButtons enables
    // and disables.
    layout->addWidget(
        makeButton(column, suffixed("btnAutodetekce", generation), translate("ConverterBox", "Autodetekce"),
                   translate("ConverterBox", "Zjistí verzi připojeného RC Kolvex a zobrazí jeho stránku.")));
    layout->addStretch();
    return column;
}

void showConverter(QWidget* root, const ConverterSearchOutcome& outcome) {
    // The colour and bold weight are set before the text, and apply to the firmware label on every
    // page at once.
    setLook(root, ConverterLabel::Firmware, outcome.fwSupported ? supportedColour : unsupportedColour, true);
    setText(root, ConverterLabel::Firmware, QString::fromStdString(outcome.fwVersion));
    setText(root, ConverterLabel::Type, QString::fromStdString(outcome.chipType));
    setText(root, ConverterLabel::Name, QString::fromStdString(outcome.shownName));
    setText(root, ConverterLabel::Serial, QString::fromStdString(outcome.serial));
    setText(root, ConverterLabel::Driver, QString::fromStdString(outcome.driverVersion));
    setText(root, ConverterLabel::Library, QString::fromStdString(outcome.libraryVersion));
}

// The module labels also go back to "---", but their colour is not reset here.
void showNoConverter(QWidget* root) {
    for (const LabelEntry& entry : converterLabels)
        setText(root, entry.label, emptyText);
    for (const LabelEntry& entry : moduleLabels)
        setText(root, entry.label, emptyText);
    // The firmware label takes its colour from the application palette's WindowText rather than a
    // fixed value, so it matches the other labels.
    setLook(root, ConverterLabel::Firmware, QApplication::palette().color(QPalette::WindowText), false);
}

void showModuleVersions(QWidget* root, const IdentifyOutcome& identity) {
    // Black is set first, so a red from an earlier identification never lingers.
    setLook(root, ConverterLabel::ModuleFw, moduleColour, false);
    // Results from 4 upward blank both module labels. For example, 5 shows "---" twice, and
    // nothing below this point runs.
    if (identity.result >= 4) {
        setText(root, ConverterLabel::ModuleHw, emptyText);
        setText(root, ConverterLabel::ModuleFw, emptyText);
        return;
    }
    // Results 0, 1 and 3 keep black firmware text; only 2 turns it red. In every one of these
    // cases both versions are written.
    if (identity.result == 2) setLook(root, ConverterLabel::ModuleFw, unsupportedColour, false);
    setText(root, ConverterLabel::ModuleHw, QString::fromStdString(identity.hwVersion));
    setText(root, ConverterLabel::ModuleFw, QString::fromStdString(identity.fwVersion));
}

} // namespace kolvex
