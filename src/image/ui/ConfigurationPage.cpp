/*
 * Builds one generation's configuration page: the controls come from the configuration layout's
 * fields, their arrangement from a PagePlan, and every later lookup goes through controls_, keyed
 * by object name. Per-generation handler tables wire user changes to handlers and list which
 * handlers to rerun after a load or the defaults button. values() and setControls() convert
 * between the controls and ConfigValues; setControls blocks signals, so its callers run the
 * handlers themselves. Read and write run on host_ as a worker body plus a completion callback
 * that share their result through a shared_ptr and reach the page through a QPointer.
 */
#include "image/ui/ConfigurationPage.h"

#include "image/ConfigurationOperations.h"
#include "image/ConfigurationSettings.h"
#include "image/ui/NeutralBandBar.h"
#include "link/ResultCode.h"
#include "pagekit/ui/OperationHost.h"
#include "pagekit/ui/PageWidgets.h"
#include "pagekit/ui/TextUpDown.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace kolvex {

namespace {

using Page = ConfigurationPage;
using Handler = ConfigurationPage::Handler;

// Settings key that the write sets to 0 when the identification reports calibrationRestricted.
constexpr std::string_view calibrationKey = "CalStick";
// Range of the display-only neutral bar; it equals the widest entry of neutralBands, so every band
// fits.
constexpr int neutralMinimum = 1440;
constexpr int neutralMaximum = 1568;
// Used both as the limit bars' page step and as their tick spacing, in bar positions.
constexpr int barTickInterval = 100;
// The popup menu's reset: byte 4 on either side of the centre (1248 and 1760 µs).
constexpr std::uint8_t singleBarResetByte = 4;

// Uses the view's size rather than a terminator, since a string_view from the layout need not be
// null-terminated.
QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// "Flash alarm pod 4.5 V" for 45 tenths of a volt.
QString thresholdText(int tenths) {
    QString digits = QString::number(tenths);
    if (digits.size() > 1) digits.insert(1, QLatin1Char('.'));
    return translate("kolvex::ConfigurationPage", "Flash alarm pod %1 V").arg(digits);
}

// Where the controls stand on a generation's page. The lists' items and values come from the
// configuration layout; this is only their arrangement.
struct InputPanel {
    // Translated with tr() when the stick is built.
    const char* caption;
    const char* reverse;
    const char* lower;
    // Object name given to the NeutralBandBar that buildStick creates; the other members name
    // controls that already exist.
    const char* neutral;
    const char* upper;
    std::array<const char*, 3> scale; // "800us", "1500us", "2200us"
};

// One generation's arrangement; control names here are looked up in controls_, so they must match
// the layout's objectName values.
struct PagePlan {
    Generation generation;
    std::vector<std::vector<const char*>> columns; // framed columns of lists (and the up-down)
    const char* calibration;
    const char* neutral;
    std::vector<InputPanel> inputs;
};

// planOf indexes this by the Generation's numeric value, so the entries stay in that enum order;
// the generation member is never consulted.
const std::array<PagePlan, 3> plans{{
    {Generation::V30,
     {{"cbProg30", "cbInicializace30", "cbInicBlik30", "cbFailSafe30", "cbNastavVysilacem30"},
      {"cbCornerSpeed30", "cbProdlevaSmerovkyTime30"}},
     "cbCalKnipl30",
     "cbNeutral30",
     {{QT_TRANSLATE_NOOP("kolvex::ConfigurationPage", "VSTUP --->"),
       "cbReverse30",
       "tbLeft30",
       "tbNeutral30",
       "tbRight30",
       {"lbl800v30", "lbl1500v30", "lbl2200v30"}}}},
    {Generation::V40,
     {{"cbProg40", "cbInicializace40", "cbInicBlik40", "cbFailSafe40", "cbNastavVysilacem40",
       "cbIndikacniLED40", "cbVoltageGuard40", "udRcs40"},
      {"cbSmerovky_OnOff40", "cbCornerSpeed40", "cbVarovneSmerovkyTime40", "cbProdlevaSmerovkyTime40"},
      {"cbSoundSpeed40", "cbEngineType40", "cbCylinder40", "cbTimeOff40", "cbEngineShutDown40",
       "cbControl40"}},
     "cbCalKnipl40",
     "cbNeutral40",
     {{QT_TRANSLATE_NOOP("kolvex::ConfigurationPage", "VSTUP1 --->"),
       "cbReverse40_1",
       "tbLeft40_1",
       "tbNeutral40_1",
       "tbRight40_1",
       {"lbl800in1", "lbl1500in1", "lbl2200in1"}},
      {QT_TRANSLATE_NOOP("kolvex::ConfigurationPage", "VSTUP2 --->"),
       "cbReverse40_0",
       "tbLeft40_0",
       "tbNeutral40_0",
       "tbRight40_0",
       {"lbl800in2", "lbl1500in2", "lbl2200in2"}}}},
    {Generation::V50,
     {{"cbInicializace50", "cbFailSafe50"}},
     "cbCalKnipl50",
     "cbNeutral50",
     {{QT_TRANSLATE_NOOP("kolvex::ConfigurationPage", "VSTUP --->"),
       "cbReverse50",
       "tbLeft50",
       "tbNeutral50",
       "tbRight50",
       {"lbl800v50", "lbl1500v50", "lbl2200v50"}}}},
}};

// at() throws std::out_of_range for a generation without an entry.
const PagePlan& planOf(Generation generation) {
    return plans.at(static_cast<std::size_t>(generation));
}

// A control and the handler its user change runs.
struct Wiring {
    const char* control;
    Handler handler;
};

// One per generation; each span lists member handlers run on this page.
struct GenerationHandlers {
    std::span<const Wiring> wiring;
    std::span<const Handler> afterLoad;     // after a read and after the settings load
    std::span<const Handler> afterDefaults; // after the defaults button
};

constexpr Wiring wiring30[] = {
    {"cbCalKnipl30", &Page::cbCalKnipl30Change},
    {"cbNeutral30", &Page::cbNeutral30Change},
    {"tbLeft30", &Page::tbLeft30Change},
    {"tbRight30", &Page::tbRight30Change},
};
// udRcs40 runs eVoltage40Change so the threshold text follows the up-down's value.
constexpr Wiring wiring40[] = {
    {"cbProg40", &Page::cbProg40Change},
    {"cbEngineType40", &Page::cbEngineType40Change},
    {"cbVoltageGuard40", &Page::cbVoltageGuard40Change},
    {"cbCalKnipl40", &Page::cbCalKnipl40Change},
    {"cbNeutral40", &Page::cbNeutral40Change},
    {"tbLeft40_1", &Page::tbLeft40_1Change},
    {"tbRight40_1", &Page::tbRight40_1Change},
    {"tbLeft40_0", &Page::tbLeft40_0Change},
    {"tbRight40_0", &Page::tbRight40_0Change},
    {"udRcs40", &Page::eVoltage40Change},
};
constexpr Wiring wiring50[] = {
    {"cbCalKnipl50", &Page::cbCalKnipl50Change},
    {"cbNeutral50", &Page::cbNeutral50Change},
    {"tbLeft50", &Page::tbLeft50Change},
    {"tbRight50", &Page::tbRight50Change},
};

// The bar hints and the threshold text follow their controls whatever set them.
constexpr Handler loaded30[] = {&Page::cbCalKnipl30Change, &Page::cbNeutral30Change, &Page::tbLeft30Change,
                                &Page::tbRight30Change};
// cbEngineType40Change appears in neither v4.0 list; cbProg40Change calls it itself when the
// program index is 2.
constexpr Handler loaded40[] = {&Page::cbProg40Change,    &Page::cbCalKnipl40Change, &Page::cbNeutral40Change,
                                &Page::tbLeft40_1Change,  &Page::tbRight40_1Change,  &Page::tbLeft40_0Change,
                                &Page::tbRight40_0Change, &Page::eVoltage40Change};
// Unlike loaded40, the defaults list also runs cbVoltageGuard40Change, right after cbProg40Change.
constexpr Handler defaults40[] = {
    &Page::cbProg40Change,    &Page::cbVoltageGuard40Change, &Page::cbCalKnipl40Change,
    &Page::cbNeutral40Change, &Page::tbLeft40_1Change,       &Page::tbRight40_1Change,
    &Page::tbLeft40_0Change,  &Page::tbRight40_0Change,      &Page::eVoltage40Change};
constexpr Handler loaded50[] = {&Page::cbCalKnipl50Change, &Page::cbNeutral50Change, &Page::tbLeft50Change,
                                &Page::tbRight50Change};

// Indexed like plans, by the Generation's numeric value, so the order V30, V40, V50 has to stay.
const std::array<GenerationHandlers, 3> handlerTables{{
    {wiring30, loaded30, loaded30},
    {wiring40, loaded40, defaults40},
    {wiring50, loaded50, loaded50},
}};

const GenerationHandlers& handlersOf(Generation generation) {
    return handlerTables.at(static_cast<std::size_t>(generation));
}

// The neutral band for each item of the neutral list, in µs about the 1504 µs centre.
struct Band {
    int start;
    int end;
};
constexpr std::array<Band, 3> neutralBands{{{1472, 1536}, {1456, 1552}, {1440, 1568}}};

} // namespace

// The order matters: build() must create and register the controls before connectHandlers() looks
// them up, and setValues() runs last so the afterLoad handlers bring hints and enabled states in
// line with the initial values.
ConfigurationPage::ConfigurationPage(Generation generation, OperationHost& host, QString settingsFolder,
                                     QWidget* parent)
    : QWidget(parent)
    , generation_(generation)
    , host_(host)
    , settingsFolder_(std::move(settingsFolder)) {
    setObjectName(suffixed("tsKonfigurace", generation));
    build();
    connectHandlers();
    setValues(initialConfiguration(generation));
}

// Returns nullptr when no control has that name or when it is not a T, so every caller checks the
// result.
template <typename T> T* ConfigurationPage::control(const char* name) const {
    return qobject_cast<T*>(controls_.value(QLatin1String(name)));
}

// buildControls() has to come first, because the list columns, stick and popup all fetch controls
// by name from controls_.
void ConfigurationPage::build() {
    buildControls();
    QHBoxLayout* columns = buildListColumns();
    QGroupBox* stick = buildStick();
    QHBoxLayout* buttons = buildButtons();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(columns);
    layout->addWidget(stick);
    layout->addStretch();
    layout->addLayout(buttons);

    buildPopup();
}

// Registers the widget in controls_ under its new object name; a second widget with the same name
// replaces the first in the map.
QWidget* ConfigurationPage::named(QWidget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    controls_.insert(widget->objectName(), widget);
    return widget;
}

// The configuration's own controls, from its layout.
void ConfigurationPage::buildControls() {
    for (const ConfigField& field : configLayout(generation_).fields) {
        // Copied into a QByteArray so named() gets a null-terminated name.
        const QByteArray name(field.objectName.data(), static_cast<qsizetype>(field.objectName.size()));
        switch (field.kind) {
        case ControlKind::List: {
            auto* list = new QComboBox(this);
            for (std::string_view item : field.items)
                list->addItem(QString::fromStdString(itemText(item)));
            adjustToContentsWhenShown(list);
            named(list, name.constData());
            break;
        }
        case ControlKind::Bar: {
            auto* bar = new QSlider(Qt::Horizontal, this);
            // The bar's value is the stick position itself, so the field's minimum and maximum are
            // positions, not image bytes.
            bar->setRange(field.minimum, field.maximum);
            bar->setPageStep(barTickInterval);
            bar->setTickInterval(barTickInterval);
            bar->setTickPosition(QSlider::TicksBelow);
            // A right click opens the shared popup through showBarPopup instead of a default menu.
            bar->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(bar, &QWidget::customContextMenuRequested, this,
                    [this, bar](const QPoint& position) { showBarPopup(bar, position); });
            named(bar, name.constData());
            break;
        }
        case ControlKind::UpDown: {
            // The up-down's edit is always named "eVoltage40", whichever field created the
            // up-down, and shows thresholdText of the value.
            auto* upDown = new TextUpDown(this, QStringLiteral("eVoltage40"), thresholdText);
            upDown->setRange(field.minimum, field.maximum);
            named(upDown, name.constData());
            // The edit is registered separately so setControlsEnabled and eVoltage40Change can
            // find it by its own name.
            controls_.insert(upDown->edit()->objectName(), upDown->edit());
            break;
        }
        }
    }
}

// Lists in framed columns.
QHBoxLayout* ConfigurationPage::buildListColumns() {
    // Each plan column becomes one framed QGroupBox; with fewer than three columns a trailing
    // stretch of 3 minus the column count is added, e.g. 2 for the single v5.0 column, so the
    // frames keep a third of the width each.
    const PagePlan& plan = planOf(generation_);
    auto* columns = new QHBoxLayout;
    for (const auto& column : plan.columns) {
        auto* frame = new QGroupBox(this);
        auto* layout = new QVBoxLayout(frame);
        layout->setSpacing(4);
        for (const char* name : column)
            layout->addWidget(control(name));
        layout->addStretch();
        columns->addWidget(frame, 1);
    }
    // A page with few lists keeps them compact on the left.
    if (plan.columns.size() < 3) columns->addStretch(3 - static_cast<int>(plan.columns.size()));
    return columns;
}

// The stick: calibration and neutral band, then each input's limit bars side by side on one
// 800 .. 2200 µs axis.
QGroupBox* ConfigurationPage::buildStick() {
    // The calibration and neutral lists sit in one row above the inputs; each InputPanel adds a
    // grid with its reverse list, two limit bars around a neutral-band bar, and three scale
    // labels.
    const PagePlan& plan = planOf(generation_);
    auto* stick = new QGroupBox(this);
    auto* stickLayout = new QVBoxLayout(stick);
    auto* stickLists = new QHBoxLayout;
    stickLists->addWidget(control(plan.calibration));
    stickLists->addWidget(control(plan.neutral));
    stickLists->addStretch();
    stickLayout->addLayout(stickLists);

    auto* inputs = new QHBoxLayout;
    inputs->setSpacing(16);
    for (const InputPanel& input : plan.inputs) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(0);
        auto* caption = new QLabel(tr(input.caption), this);
        grid->addWidget(caption, 0, 0, 1, 2);
        grid->addWidget(control(input.reverse), 0, 2, 1, 2, Qt::AlignLeft);

        // Display only, hence disabled; neutralChange sets its selection. Each input gets its own
        // bar under the panel's neutral name.
        auto* neutral = new NeutralBandBar(neutralMinimum, neutralMaximum, this);
        neutral->setEnabled(false);
        named(neutral, input.neutral);
        grid->addWidget(control(input.lower), 1, 0, 1, 2);
        grid->addWidget(neutral, 1, 2);
        grid->addWidget(control(input.upper), 1, 3, 1, 2);

        // The labels sit in columns 0, 2 and 4: left under the lower bar, centred under the
        // neutral bar, right under the upper bar.
        constexpr std::array<const char*, 3> scaleTexts{"800us", "1500us", "2200us"};
        constexpr std::array<int, 3> scaleColumns{0, 2, 4};
        constexpr std::array<Qt::Alignment::Int, 3> scaleAlign{Qt::AlignLeft, Qt::AlignHCenter,
                                                               Qt::AlignRight};
        for (std::size_t i = 0; i < scaleTexts.size(); ++i) {
            auto* label = new QLabel(QLatin1String(scaleTexts[i]), this);
            named(label, input.scale[i]);
            grid->addWidget(label, 2, scaleColumns[i], Qt::Alignment(scaleAlign[i]));
        }
        // Widths follow the µs spans: 480 below, 128 neutral, 480 above, split so the scale labels
        // have their own columns at the ends.
        for (const auto& [column, stretch] : {std::pair{0, 12}, {1, 3}, {2, 4}, {3, 3}, {4, 12}})
            grid->setColumnStretch(column, stretch);
        // Each input's grid gets equal width; inside it, columns 0+1 : 2 : 3+4 stretch 15 : 4 :
        // 15, which is 480/32 : 128/32 : 480/32.
        inputs->addLayout(grid, 1);
    }
    stickLayout->addLayout(inputs);
    return stick;
}

// Read, write and defaults.
QHBoxLayout* ConfigurationPage::buildButtons() {
    auto* buttons = new QHBoxLayout;
    // Each button is named from a stem plus the generation suffix and registered in controls_ like
    // the configuration's own controls.
    const auto button = [&](const char* stem, const QString& caption, const QString& hint, Handler handler) {
        QPushButton* pushButton = makeButton(this, suffixed(stem, generation_), caption, hint);
        pushButton->setStatusTip(hint);
        connect(pushButton, &QAbstractButton::clicked, this, handler);
        controls_.insert(pushButton->objectName(), pushButton);
        return pushButton;
    };
    const std::array<Handler, 3> reads{&Page::btnREAD30Click, &Page::btnREAD40Click, &Page::btnREAD50Click};
    const std::array<Handler, 3> writes{&Page::btnWRTCFG30Click, &Page::btnWRTCFG40Click,
                                        &Page::btnWRTCFG50Click};
    const std::array<Handler, 3> defaults{&Page::btnDefault30Click, &Page::btnDefault40Click,
                                          &Page::btnDefault50Click};
    // Only the current generation's handler is connected; each handler also checks the generation
    // before acting.
    const auto index = static_cast<std::size_t>(generation_);
    buttons->addWidget(button("btnDefault", tr("Výchozí nastavení"),
                              tr("Nastaví výchozí hodnoty konfigurace."), defaults[index]));
    buttons->addStretch();
    buttons->addWidget(
        button("btnREADCFG", tr("Vyčíst konfiguraci"), tr("Vyčtení konfigurace z RC Kolvex."), reads[index]));
    buttons->addWidget(
        button("btnWRTCFG", tr("Zapsat konfiguraci"), tr("Zápis konfigurace do RC Kolvex."), writes[index]));
    return buttons;
}

// The limit bars' right-click menu.
void ConfigurationPage::buildPopup() {
    // One menu for all limit bars; its action finds the bar through the window's focus widget.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* reset = popup_->addAction(tr("Nastavit výchozí hodnotu"));
    reset->setObjectName(QStringLiteral("Nastavitvchozhodnotu1"));
    connect(reset, &QAction::triggered, this, &Page::Nastavitvchozhodnotu1Click);
}

// Only lists, sliders and spin boxes get connected; a name missing from controls_ or naming
// another widget type is left unwired.
void ConfigurationPage::connectHandlers() {
    for (const Wiring& wiring : handlersOf(generation_).wiring) {
        QWidget* widget = control(wiring.control);
        const Handler handler = wiring.handler;
        if (auto* list = qobject_cast<QComboBox*>(widget))
            connect(list, &QComboBox::currentIndexChanged, this, [this, handler] { (this->*handler)(); });
        else if (auto* bar = qobject_cast<QSlider*>(widget))
            connect(bar, &QSlider::valueChanged, this, [this, handler] { (this->*handler)(); });
        else if (auto* upDown = qobject_cast<QSpinBox*>(widget))
            connect(upDown, &QSpinBox::valueChanged, this, [this, handler] { (this->*handler)(); });
    }
}

// Handlers run in the span's order, which is why the tables keep cbProg40Change before the guard
// and threshold handlers.
void ConfigurationPage::runHandlers(std::span<const Handler> handlers) {
    for (Handler handler : handlers)
        (this->*handler)();
}

ConfigValues ConfigurationPage::values() const {
    ConfigValues result{generation_, {}};
    for (const ConfigField& field : configLayout(generation_).fields) {
        // A field whose control is missing or of another type reports noSelection; an empty list's
        // currentIndex() is -1.
        const QWidget* widget = controls_.value(text(field.objectName));
        int value = noSelection;
        if (const auto* list = qobject_cast<const QComboBox*>(widget))
            value = list->currentIndex();
        else if (const auto* bar = qobject_cast<const QSlider*>(widget))
            value = bar->value();
        else if (const auto* upDown = qobject_cast<const QSpinBox*>(widget))
            value = upDown->value();
        result.set(field.key, value);
    }
    return result;
}

// Runs the afterLoad handlers after the controls are set; applyDefaults uses setControls with the
// afterDefaults list instead.
void ConfigurationPage::setValues(const ConfigValues& values) {
    setControls(values);
    runHandlers(handlersOf(generation_).afterLoad);
}

void ConfigurationPage::setControls(const ConfigValues& values) {
    // The page's own generation is forced before normalising, so values carrying another
    // generation are still read against this page's layout and clamped to what its controls can
    // show.
    ConfigValues shown = values;
    shown.generation = generation_;
    shown = normalisedConfiguration(shown);
    // Controls set from data run no user handlers; the caller runs them in its fixed order.
    for (const ConfigField& field : configLayout(generation_).fields) {
        QWidget* widget = controls_.value(text(field.objectName));
        // Blocks the control's signals so no wired handler runs mid-update, in whatever order the
        // fields come.
        const QSignalBlocker blocker(widget);
        const int value = shown.value(field.key);
        if (auto* list = qobject_cast<QComboBox*>(widget))
            list->setCurrentIndex(value);
        else if (auto* bar = qobject_cast<QSlider*>(widget))
            bar->setValue(value);
        else if (auto* upDown = qobject_cast<QSpinBox*>(widget))
            upDown->setValue(value);
    }
}

void ConfigurationPage::loadSettings() {
    setValues(loadConfiguration(settingsFolder_, generation_));
}

// Names not in controls_ are skipped.
void ConfigurationPage::setControlsEnabled(std::initializer_list<const char*> names, bool enabled) {
    for (const char* name : names)
        if (QWidget* widget = control(name)) widget->setEnabled(enabled);
}

// noSelection both for a list with nothing selected and for a name that is not a list.
int ConfigurationPage::listIndex(const char* name) const {
    const auto* list = control<QComboBox>(name);
    return list ? list->currentIndex() : noSelection;
}

// ---- buttons ----

void ConfigurationPage::btnREAD30Click() {
    // Every page connects all three generations' buttons' handlers by index, so each handler acts
    // only when it matches the page's generation.
    if (generation_ == Generation::V30) readConfiguration();
}
void ConfigurationPage::btnREAD40Click() {
    if (generation_ == Generation::V40) readConfiguration();
}
void ConfigurationPage::btnREAD50Click() {
    if (generation_ == Generation::V50) readConfiguration();
}
void ConfigurationPage::btnWRTCFG30Click() {
    if (generation_ == Generation::V30) writeConfiguration();
}
void ConfigurationPage::btnWRTCFG40Click() {
    if (generation_ == Generation::V40) writeConfiguration();
}
void ConfigurationPage::btnWRTCFG50Click() {
    if (generation_ == Generation::V50) writeConfiguration();
}
void ConfigurationPage::btnDefault30Click() {
    if (generation_ == Generation::V30) applyDefaults();
}
void ConfigurationPage::btnDefault40Click() {
    if (generation_ == Generation::V40) applyDefaults();
}
void ConfigurationPage::btnDefault50Click() {
    if (generation_ == Generation::V50) applyDefaults();
}

void ConfigurationPage::readConfiguration() {
    const Generation generation = generation_;
    // Shared between the worker body and the completion callback, which run at different times; it
    // holds values only after a successful read.
    auto read = std::make_shared<std::optional<ConfigValues>>();
    // The completion does nothing once the page is destroyed.
    QPointer<ConfigurationPage> page(this);
    host_.startModuleOperation(
        [generation, read](OperationContext& context) {
            ConfigurationReadResult result = runConfigurationRead(context, generation);
            *read = std::move(result.values);
            return result.operation;
        },
        [page, read](const ModuleOperationOutcome&) {
            // Only a successful read changes the controls; a failed one leaves the user's edits in
            // place.
            if (page && *read) page->setValues(**read);
        });
}

void ConfigurationPage::writeConfiguration() {
    // A snapshot taken on the window's thread; the body captures it by value.
    const ConfigValues values = this->values();
    // The check runs before startModuleOperation, so an incomplete configuration never reaches the
    // converter.
    if (const ConfigField* missing = missingSelection(values)) {
        host_.boxes().showMessage(BoxKind::Warning, messageText(missingSelectionText));
        // The text names no list: the empty one gets the focus.
        if (QWidget* list = controls_.value(text(missing->objectName))) list->setFocus(Qt::OtherFocusReason);
        return;
    }
    QPointer<ConfigurationPage> page(this);
    // Holds the save result for the completion callback; it stays default-constructed when the
    // write failed and no save ran.
    auto saved = std::make_shared<FileResult>();
    host_.startModuleOperation(
        [values, folder = settingsFolder_, saved](OperationContext& context) {
            ModuleOperationOutcome outcome = runConfigurationWrite(context, values);
            // A failed write returns before the settings file is touched.
            if (outcome.resultCode != ResultCode::ConfigurationWritten) return outcome;
            // What was sent, not what the controls show now: they stay editable while the write
            // runs. Only the identification's own change is the module's: an old v3.0 module keeps
            // its default stick limits, which the window shows by putting cbCalKnipl30 back to its
            // first item.
            ConfigValues written = values;
            if (outcome.identity && outcome.identity->calibrationRestricted) written.set(calibrationKey, 0);
            // Here, not on the window's thread: the file is synced to disk, which can take long.
            *saved = saveConfiguration(folder, written);
            // The save's result does not change the operation's outcome; it is reported separately
            // in the completion.
            return outcome;
        },
        [page, saved](const ModuleOperationOutcome& outcome) {
            // The module has the configuration whatever happened to the file.
            if (page && outcome.resultCode == ResultCode::ConfigurationWritten && !*saved)
                page->host_.boxes().showMessage(BoxKind::Error, saved->error);
        });
}

// Asks first; a refusal changes nothing.
void ConfigurationPage::applyDefaults() {
    if (!host_.boxes().askYesNo(
            BoxKind::Confirmation,
            tr("Opravdu si přejete změnit jednotlivé položky nastavení do výchozích hodnot?").toStdString()))
        return;
    ConfigValues values = this->values();
    // Starts from the current controls, so fields without a defaultsButton value keep what the
    // user set.
    applyDefaultsButton(values);
    setControls(values);
    // Nothing goes to the module or the settings file here; the information message asks the user
    // to write.
    runHandlers(handlersOf(generation_).afterDefaults);
    host_.boxes().showMessage(
        BoxKind::Information,
        tr("Nastavení bylo uvedeno do výchozích hodnot. Nyní je potřeba konfiguraci zapsat do RC Kolvex.")
            .toStdString());
}

// ---- v4.0 handlers ----

void ConfigurationPage::cbProg40Change() {
    // Program index 3 disables the voltage guard and its threshold; index 1 enables the four
    // direction-light lists; index 2 enables the engine lists. The threshold also needs guard
    // index 1.
    if (generation_ != Generation::V40) return;
    const int program = listIndex("cbProg40");
    setControlsEnabled({"cbVoltageGuard40"}, program != 3);
    setControlsEnabled({"eVoltage40", "udRcs40"}, program != 3 && listIndex("cbVoltageGuard40") == 1);
    setControlsEnabled(
        {"cbSmerovky_OnOff40", "cbProdlevaSmerovkyTime40", "cbVarovneSmerovkyTime40", "cbCornerSpeed40"},
        program == 1);
    setControlsEnabled({"cbSoundSpeed40", "cbEngineType40", "cbCylinder40", "cbTimeOff40", "cbControl40",
                        "cbEngineShutDown40"},
                       program == 2);
    // Rerunning the engine-type rule after the wide enable lets it switch off again what does not
    // apply, e.g. program 2 with engine type 3 leaves cbCylinder40 disabled.
    if (program == 2) cbEngineType40Change();
}

void ConfigurationPage::cbEngineType40Change() {
    // Index 3 of the engine-type list.
    if (generation_ != Generation::V40) return;
    // A siren has no engine to stall or shut down.
    setControlsEnabled({"cbCylinder40", "cbTimeOff40", "cbEngineShutDown40", "cbControl40"},
                       listIndex("cbEngineType40") != 3);
}

// Guard index 1 enables the threshold up-down and its text; any other index, including
// noSelection, disables them.
void ConfigurationPage::cbVoltageGuard40Change() {
    if (generation_ != Generation::V40) return;
    setControlsEnabled({"udRcs40", "eVoltage40"}, listIndex("cbVoltageGuard40") == 1);
}

void ConfigurationPage::cbCalKnipl40Change() {
    stickCalibrationChange(Generation::V40);
}

void ConfigurationPage::cbNeutral40Change() {
    neutralChange(Generation::V40);
}

void ConfigurationPage::tbLeft40_1Change() {
    barHintChange("tbLeft40_1");
}
void ConfigurationPage::tbRight40_1Change() {
    barHintChange("tbRight40_1");
}
void ConfigurationPage::tbLeft40_0Change() {
    barHintChange("tbLeft40_0");
}
void ConfigurationPage::tbRight40_0Change() {
    barHintChange("tbRight40_0");
}

// The text is only replaced when it differs from what thresholdText gives for the current value.
void ConfigurationPage::eVoltage40Change() {
    auto* upDown = control<QSpinBox>("udRcs40");
    auto* edit = control<QLineEdit>("eVoltage40");
    if (!upDown || !edit) return;
    const QString threshold = thresholdText(upDown->value());
    if (edit->text() != threshold) edit->setText(threshold);
}

// ---- v3.0 and v5.0 handlers ----

void ConfigurationPage::cbCalKnipl30Change() {
    stickCalibrationChange(Generation::V30);
}
void ConfigurationPage::cbNeutral30Change() {
    neutralChange(Generation::V30);
}
void ConfigurationPage::tbLeft30Change() {
    barHintChange("tbLeft30");
}
void ConfigurationPage::tbRight30Change() {
    barHintChange("tbRight30");
}
void ConfigurationPage::cbCalKnipl50Change() {
    stickCalibrationChange(Generation::V50);
}
void ConfigurationPage::cbNeutral50Change() {
    neutralChange(Generation::V50);
}
void ConfigurationPage::tbLeft50Change() {
    barHintChange("tbLeft50");
}
void ConfigurationPage::tbRight50Change() {
    barHintChange("tbRight50");
}

// ---- shared by the generations ----

void ConfigurationPage::stickCalibrationChange(Generation generation) {
    // Calibration index 1 enables every input's limit bars and scale labels; any other index,
    // including noSelection, disables them.
    if (generation != generation_) return;
    const PagePlan& plan = planOf(generation_);
    const bool calibrated = listIndex(plan.calibration) == 1;
    for (const InputPanel& input : plan.inputs) {
        setControlsEnabled({input.lower, input.upper}, calibrated);
        for (const char* label : input.scale)
            setControlsEnabled({label}, calibrated);
    }
}

void ConfigurationPage::neutralChange(Generation generation) {
    if (generation != generation_) return;
    const PagePlan& plan = planOf(generation_);
    const int index = listIndex(plan.neutral);
    // An index outside neutralBands, such as noSelection, leaves the neutral bars as they were.
    if (index < 0 || index >= static_cast<int>(neutralBands.size())) return;
    const Band band = neutralBands[static_cast<std::size_t>(index)];
    for (const InputPanel& input : plan.inputs)
        if (auto* bar = control<NeutralBandBar>(input.neutral)) bar->setSelection(band.start, band.end);
}

void ConfigurationPage::barHintChange(const char* name) {
    auto* bar = control<QSlider>(name);
    if (!bar) return;
    // The bar's value is the stick position, so the hint shows microseconds directly.
    const QString hint = tr("Nastavení meze kniplu pro stav Zapnuto - %1us").arg(bar->value());
    bar->setToolTip(hint);
    bar->setStatusTip(hint);
}

void ConfigurationPage::showBarPopup(QSlider* bar, const QPoint& position) {
    // Focusing the bar first is what lets the popup's action tell which bar was clicked.
    bar->setFocus(Qt::MouseFocusReason);
    popup_->popup(bar->mapToGlobal(position));
}

void ConfigurationPage::Nastavitvchozhodnotu1Click() {
    // The bar the right click focused; the popup itself never takes the window's focus widget.
    const QWidget* focused = window()->focusWidget();
    // Only layout bars are considered; when none has the focus the action does nothing.
    for (const ConfigField& field : configLayout(generation_).fields) {
        if (field.kind != ControlKind::Bar) continue;
        auto* bar = qobject_cast<QSlider*>(controls_.value(text(field.objectName)));
        if (bar && bar == focused) {
            // Byte 4 decoded by the field's encoding: a lower limit gives 1376 - 32 * 4 = 1248 and
            // an upper limit 1632 + 32 * 4 = 1760.
            bar->setValue(decodeField(field, singleBarResetByte));
            return;
        }
    }
}

} // namespace kolvex
