/*
 * Builds one generation's preset page as widgets and keeps them in step with a PresetGrid model
 * (grid_) and an EffectSelector (selector_). The constructor creates every control and registers
 * it by name in controls_, and later code finds each one through control(). The show* methods push
 * the model into the controls with their signals blocked. User handlers change grid_, call the
 * matching show* methods and emit gridChanged(). Each slot that exists once per generation
 * forwards only on its own generation. The file buttons go through chooseFile, and the module
 * buttons run work through host_.startModuleOperation, with a worker lambda followed by a
 * completion lambda.
 */
#include "presets/ui/PresetPage.h"

#include "pagekit/ui/FileDialog.h"
#include "pagekit/ui/OperationHost.h"
#include "pagekit/ui/PageWidgets.h"
#include "pagekit/ui/TextUpDown.h"
#include "presets/BrightnessPreview.h"
#include "presets/PresetFile.h"
#include "presets/PresetOperations.h"
#include "presets/PresetSettings.h"
#include "settings/DialogFolders.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

namespace kolvex {

namespace {

// setCaption shows this text alone for an empty file name, or adds " - " and the name after it.
QString captionBase() {
    return translate("kolvex::PresetPage", "RC Kolvex konfigurátor");
}

// A style's icon is looked up in the icon theme's folders, tens of thousands of file checks for the
// three pages: each is looked up once a run and shared.
QIcon sharedStandardIcon(const QStyle* style, QStyle::StandardPixmap which) {
    // The cache belongs to a single style: a call with a different style clears it first, so one
    // style's icons never reach a page drawn with another.
    static const QStyle* owner = nullptr;
    static QHash<int, QIcon> icons;
    if (style != owner) {
        icons.clear();
        owner = style;
    }
    const auto kept = icons.constFind(which);
    if (kept != icons.cend()) return *kept;
    // insert returns an iterator to the stored icon, so the first lookup both fills the cache and
    // returns the icon.
    return *icons.insert(which, style->standardIcon(which));
}

// The explicit length means the view needs no terminating NUL and may point into a larger buffer.
QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Grid positions inside the preset group box.
constexpr std::array<int, presetColumns> columnX{73,  97,  121, 145, 169, 196, 220, 244, 268, 292,
                                                 320, 344, 368, 392, 416, 444, 468, 492, 516, 540};
// Row y positions for up to maxOutputs outputs; a layout with fewer outputs uses only the first
// rows, indexed by output number minus one.
constexpr std::array<int, maxOutputs> rowY{71, 95, 119, 143, 170, 192, 214, 237};
// Width and height of each check box; panels are cellSize + 4 high so that a cell fits inside with
// a 2-pixel margin.
constexpr int cellSize = 20;
constexpr int rulerY = 48;
constexpr int outputLabelX = 8;
constexpr int arrowX = 565;
constexpr int sectionX = 596;
// The group box has a fixed width, and its height is derived from the last used row in
// buildGridAndTools.
constexpr int boxWidth = 648;

// Panel colour from buildGrid until cbPWMChange or FormActivatePanels recolours the panels.
const QColor panelsBeforeUpdate(192, 192, 192);
// Panel colour for brightness modes whose view does not ask for white panels.
const QColor panelsRegulated(222, 222, 222);

// The effect selector: opening and closing the list run the page's drop-down and close-up handlers.
class EffectCombo final : public QComboBox {
public:
    // Either callback may be empty: both calls are guarded, and detach() empties them on purpose.
    EffectCombo(QWidget* parent, std::function<void()> dropDown, std::function<void()> closeUp)
        : QComboBox(parent)
        , dropDown_(std::move(dropDown))
        , closeUp_(std::move(closeUp)) {}

    // dropDown runs before the list opens, so entries that showSelector rebuilds are already in
    // place when the popup appears.
    void showPopup() override {
        if (dropDown_) dropDown_();
        open_ = true;
        QComboBox::showPopup();
    }
    // Also called when the list is hidden with its page; only a list that was open closes up.
    // The list hides before it takes the picked entry: the close-up waits for the pick, else it
    // would see no choice, put the placeholder back under the pointer and the pick would be lost.
    void hidePopup() override {
        QComboBox::hidePopup();
        // open_ makes each opened list close up exactly once, however many hidePopup calls follow.
        if (!open_) return;
        open_ = false;
        // A queued functor with this as its context is discarded if the combo is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (closeUp_) closeUp_();
            },
            Qt::QueuedConnection);
    }
    // Called from the page's destructor so that a queued close-up which still runs finds empty
    // callbacks and does not reach the destroyed page.
    void detach() {
        dropDown_ = {};
        closeUp_ = {};
    }

private:
    std::function<void()> dropDown_;
    std::function<void()> closeUp_;
    // Set by showPopup and cleared by the first hidePopup after it.
    bool open_ = false;
};

// Formats the time-step spin box value through timeStepText, for TextUpDown's display.
QString stepText(int value) {
    return text(timeStepText(value));
}

} // namespace

// grid_ and selector_ are both built from the generation, and generation() later reads it back
// from grid_.
PresetPage::PresetPage(Generation generation, OperationHost& host, QString settingsFolder, QWidget* parent)
    : QWidget(parent)
    , grid_(generation)
    , selector_(generation)
    , host_(host)
    , settingsFolder_(std::move(settingsFolder)) {
    // named() adds the generation's suffix, so the three pages' widgets get different object
    // names.
    setObjectName(named("tsProgram"));
    // Must come first: every show* method looks its controls up by name, and control() returns
    // null for a name not yet registered.
    build();
    showCells();
    showSelector();
    showLists();
    showLimits();
    // The ruler keeps its start texts until the first time-step update.
    if (auto* upDown = control<QSpinBox>(named("udCasovaOsa"))) {
        // The blocker keeps eCasovaOsa*Change from running, so neither timeStepChange nor
        // showTimeStep runs here and no timeStepChanged is emitted during construction.
        const QSignalBlocker blocker(upDown);
        upDown->setValue(grid_.timeAxe());
    }
}

PresetPage::~PresetPage() {
    // The list may still close up while the page's members are gone.
    if (auto* effects = dynamic_cast<EffectCombo*>(controls_.value(named("cbVolbaRezimu"))))
        effects->detach();
}

// Gives null when the name was never registered (QHash::value default) or when the widget is not a
// T (qobject_cast).
template <typename T> T* PresetPage::control(const QString& name) const {
    return qobject_cast<T*>(controls_.value(name));
}

// named("") gives just the generation's suffix; buildGrid and showTimeStep use it to assemble
// ruler and cell names.
QString PresetPage::named(const char* stem) const {
    return suffixed(stem, generation());
}

// The order in which widgets are created here is also the focus order: grid and tools, then mode
// row, the optional brightness row, then module row.
void PresetPage::build() {
    QHBoxLayout* top = buildGridAndTools();
    QHBoxLayout* middle = buildModeRow();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 4, 6, 4);
    page->setSpacing(4);
    page->addLayout(top);
    page->addLayout(middle);
    // Only layouts with brightness get the PWM row, so its controls (cbPWM, tbSim, udPwmMin,
    // udPwmMax) exist on those pages only.
    if (grid_.layout().hasBrightness) {
        auto* brightness = new QHBoxLayout;
        auto* holder = new QWidget(this);
        // The layout must be set before buildBrightness, which takes the row from
        // holder->layout().
        holder->setLayout(brightness);
        buildBrightness(holder);
        page->addWidget(holder);
    }
    QHBoxLayout* bottom = buildModuleRow();
    // The stretch sits above the module row and pushes it to the bottom of the page.
    page->addStretch();
    page->addLayout(bottom);
}

// The tool icons are applied on the first show, using the style the page has at that moment. The
// list is then cleared, so later shows skip this loop.
void PresetPage::showEvent(QShowEvent* event) {
    for (const auto& [button, icon] : pendingIcons_)
        button->setIcon(sharedStandardIcon(style(), static_cast<QStyle::StandardPixmap>(icon)));
    pendingIcons_.clear();
    QWidget::showEvent(event);
}

// Widgets made through other helpers, such as makeButton or the spin boxes' edits, are put into
// controls_ directly instead.
QWidget* PresetPage::keep(QWidget* widget, const QString& name) {
    widget->setObjectName(name);
    controls_.insert(name, widget);
    return widget;
}

// The grid, with set / clear / invert and the files beside it.
QHBoxLayout* PresetPage::buildGridAndTools() {
    const PresetLayout& layout = grid_.layout();
    auto* box = new QGroupBox(QString::fromStdString(presetText(layout.groupCaption)), this);
    keep(box, named("gbPredvolby"));
    // Box height runs to the bottom of the last output row: with 4 outputs, rowY[3] = 143, giving
    // 143 + 20 + 10 = 173; with 8 outputs, 237 + 30 = 267.
    const int lastRow = rowY[static_cast<std::size_t>(layout.outputs - 1)];
    box->setFixedSize(boxWidth, lastRow + cellSize + 10);
    buildGrid(box);

    // Set / clear / invert and the files, beside the grid.
    auto* tools = new QVBoxLayout;
    // Each tool button's icon is only queued here (see showEvent). Its Tag property is what the
    // selection slots read.
    const auto tool = [&](const QString& name, QStyle::StandardPixmap icon, const QString& hint, int tag) {
        auto* button = new QToolButton(this);
        keep(button, name);
        pendingIcons_.emplace_back(button, icon);
        button->setToolTip(hint);
        button->setStatusTip(hint);
        button->setProperty("Tag", tag);
        tools->addWidget(button);
        return button;
    };
    // Indexed by the generation's numeric value. Each slot also checks the generation and does
    // nothing on any other, so only the page's own slot acts.
    const std::array<void (PresetPage::*)(), 3> selectionHandlers{&PresetPage::btnReverseSelect30Click,
                                                                  &PresetPage::BitBtnCheckBoxClick,
                                                                  &PresetPage::btnReverseSelect50Click};
    // Set all, clear all and invert share this single handler; selectionButton tells them apart by
    // the Tag: 1 sets, 0 clears, 3 inverts.
    const auto selection = selectionHandlers[static_cast<std::size_t>(generation())];
    for (auto [stem, icon, hint, tag] :
         {std::tuple{"btnSelectAll", QStyle::SP_DialogApplyButton, tr("Navolí všechny dostupné předvolby. "),
                     1},
          std::tuple{"btnUnselectAll", QStyle::SP_DialogResetButton,
                     tr("Odebere všechny nadefinované předvolby."), 0},
          std::tuple{"btnReverseSelect", QStyle::SP_BrowserReload,
                     QString::fromStdString(presetText(layout.invertHint)), 3}}) {
        connect(tool(named(stem), icon, hint, tag), &QAbstractButton::clicked, this, selection);
    }
    // Leaves a gap between the three selection buttons and the two file buttons.
    tools->addSpacing(12);
    connect(tool(named("btnOpenFile"), QStyle::SP_DialogOpenButton,
                 tr("Otevřít nastavení předvoleb ze souboru."), 0),
            &QAbstractButton::clicked, this, &PresetPage::btnOpenFileClick);
    connect(tool(named("btnSaveFile"), QStyle::SP_DialogSaveButton,
                 tr("Uložit nastavení předvoleb do souboru."), 0),
            &QAbstractButton::clicked, this, &PresetPage::btnSaveFileClick);
    tools->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(box);
    top->addLayout(tools);
    top->addStretch();
    return top;
}

// Effects, time step and switching mode.
QHBoxLayout* PresetPage::buildModeRow() {
    const PresetLayout& layout = grid_.layout();
    const std::array<void (PresetPage::*)(), 3> closeUps{&PresetPage::cbVolbaRezimu30CloseUp,
                                                         &PresetPage::cbVolbaRezimu40CloseUp,
                                                         &PresetPage::cbVolbaRezimu50CloseUp};
    const std::array<void (PresetPage::*)(), 3> effectChanges{&PresetPage::cbVolbaRezimu30Change,
                                                              &PresetPage::cbVolbaRezimu40Change,
                                                              &PresetPage::cbVolbaRezimu50Change};
    const auto index = static_cast<std::size_t>(generation());
    // The drop-down handler is shared by all generations; the close-up handler is picked by the
    // same generation index as the change handlers.
    auto* effects = new EffectCombo(
        this, [this] { cbVolbaRezimuDropDown(); }, [this, closeUp = closeUps[index]] { (this->*closeUp)(); });
    keep(effects, named("cbVolbaRezimu"));
    effects->setToolTip(tr("Volba přednastaveného režimu."));
    effects->setStatusTip(effects->toolTip());
    adjustToContentsWhenShown(effects);
    // activated fires only on a user's pick, so setCurrentIndex from showSelector never reaches
    // effectChange.
    connect(effects, &QComboBox::activated, this, effectChanges[index]);

    const std::array<void (PresetPage::*)(), 3> stepChanges{
        &PresetPage::eCasovaOsa30Change, &PresetPage::eCasovaOsa40Change, &PresetPage::eCasovaOsa50Change};
    // The TextUpDown gets the name eCasovaOsa for its edit, and is itself registered as
    // udCasovaOsa.
    auto* step = new TextUpDown(this, named("eCasovaOsa"), stepText);
    keep(step, named("udCasovaOsa"));
    // The edit is registered too, so both names resolve through control().
    controls_.insert(step->edit()->objectName(), step->edit());
    // The time step's bounds and increment come from the generation's layout.
    step->setRange(layout.timeAxeMinimum, layout.timeAxeMaximum);
    step->setSingleStep(layout.timeAxeStep);
    step->setMinimumWidth(210);
    // valueChanged also fires on programmatic changes, which is why showTimeStep and the
    // constructor block it.
    connect(step, &QSpinBox::valueChanged, this, stepChanges[index]);

    auto* mode = new QComboBox(this);
    keep(mode, named("cbZapVyp"));
    for (std::string_view item : layout.onOffItems)
        mode->addItem(QString::fromStdString(presetText(item)));
    adjustToContentsWhenShown(mode);
    // Only user picks reach cbZapVypChange; showLists sets the index with signals blocked.
    connect(mode, &QComboBox::activated, this, &PresetPage::cbZapVypChange);

    auto* middle = new QHBoxLayout;
    middle->addWidget(effects);
    middle->addWidget(step);
    middle->addWidget(mode);
    middle->addStretch();
    return middle;
}

// Playback column (driven by the simulation), then the module buttons.
QHBoxLayout* PresetPage::buildModuleRow() {
    auto* bottom = new QHBoxLayout;
    // The playback slider is built by makeTimeBaseSlider and is registered under the name
    // TrackBar.
    auto* track = makeTimeBaseSlider(this, generation());
    keep(track, named("TrackBar"));
    track->setFixedWidth(240);
    bottom->addWidget(track);
    bottom->addStretch();
    for (auto [stem, caption, hint, handler] :
         {std::tuple{"btnREADDATA", tr("Vyčíst předvolby"),
                     tr("Vyčtení přednastavených položek z RC Kolvex."), &PresetPage::btnREADDATAClick},
          std::tuple{"btnWRTDATA", tr("Zapsat předvolby"),
                     tr("Odeslání přednastavených položek do RC Kolvex."), &PresetPage::btnWRTDATAClick}}) {
        QPushButton* button = makeButton(this, named(stem), caption, hint);
        button->setStatusTip(hint);
        // makeButton has already named the button, so it is registered under that name rather than
        // through keep.
        controls_.insert(button->objectName(), button);
        connect(button, &QAbstractButton::clicked, this, handler);
        bottom->addWidget(button);
    }
    return bottom;
}

void PresetPage::buildGrid(QWidget* box) {
    const PresetLayout& layout = grid_.layout();
    // Only the suffix, shared by the ruler label names and the cell names.
    const QString suffix = named("");
    // Labels sit 2 pixels below their row's y so that they line up with the check boxes. Only
    // named labels are registered.
    const auto label = [&](const QString& caption, int x, int y, const QString& name = {}) {
        auto* shown = new QLabel(caption, box);
        shown->move(x, y + 2);
        shown->adjustSize();
        if (!name.isEmpty()) {
            shown->setObjectName(name);
            controls_.insert(name, shown);
        }
        return shown;
    };

    // The ruler above the four groups of five columns.
    QFont small = font();
    small.setPixelSize(9);
    // One ruler per group of five columns: group 2 starts at columnX[10] = 320, so its label is at
    // x 316 and spans 124 pixels, one group's width of 5 × 24 plus 4.
    for (int group = 0; group < 4; ++group) {
        const QString name =
            QStringLiteral("lbTime") + suffix + QStringLiteral("_") + QString::number(group + 1);
        auto* ruler = label(text(initialRulerTexts()[static_cast<std::size_t>(group)]),
                            columnX[static_cast<std::size_t>(group * 5)] - 4, rulerY, name);
        ruler->setFont(small);
        ruler->setFixedWidth(5 * 24 + 4);
        ruler->setAlignment(Qt::AlignCenter);
    }

    // v4.0: outputs 1 and 2 sit on four panels, half a row each.
    if (layout.hasBrightness) {
        // Panel p covers output p / 2 + 1, left half for even p and right half for odd p. For
        // example, p = 1 spans x from columnX[10] - 3 = 317 to columnX[19] + 23 = 563, giving
        // width 246, and y = rowY[0] - 2 = 69.
        for (int p = 0; p < 4; ++p) {
            const int row = p / 2;
            const int firstColumn = (p % 2) * 10;
            const int x = columnX[static_cast<std::size_t>(firstColumn)] - 3;
            const int right = columnX[static_cast<std::size_t>(firstColumn + 9)] + cellSize + 3;
            auto* panel = new QFrame(box);
            panel->setObjectName(QStringLiteral("Panel") + QString::number(p + 1));
            controls_.insert(panel->objectName(), panel);
            panel->setGeometry(x, rowY[static_cast<std::size_t>(row)] - 2, right - x, cellSize + 4);
            panel->setAutoFillBackground(true);
            panels_.push_back(panel);
        }
        setPanelsColour(panelsBeforeUpdate);
    }

    // cells_ is sized before the loop fills slot k - 1 for each cell number k that cellNumber
    // returns.
    cells_.assign(static_cast<std::size_t>(layout.cells), nullptr);
    for (int r = 1; r <= layout.outputs; ++r) {
        const int y = rowY[static_cast<std::size_t>(r - 1)];
        label(tr("Výstup %1:").arg(r), outputLabelX, y);
        label(QStringLiteral("--->"), arrowX, y);
        for (int c = 1; c <= presetColumns; ++c) {
            const int k = PresetGrid::cellNumber(layout.outputs, r, c);
            const int x = columnX[static_cast<std::size_t>(c - 1)];
            QWidget* parent = box;
            QPoint at(x, y);
            // Cells on outputs 1 and 2 are children of their panel, so the box position is shifted
            // into the panel's coordinates. For example, r = 1, c = 12 uses panel 1 at (317, 69),
            // and the cell lands at (344 - 317, 71 - 69) = (27, 2).
            if (layout.hasBrightness && r <= 2) {
                QFrame* panel = panels_[static_cast<std::size_t>((r - 1) * 2 + (c > 10 ? 1 : 0))];
                parent = panel;
                at -= panel->pos();
            }
            auto* cell = new QCheckBox(parent);
            cell->setObjectName(QStringLiteral("CheckBox") + suffix + QStringLiteral("_") +
                                QString::number(k));
            cell->setGeometry(at.x(), at.y(), cellSize, cellSize);
            cell->setToolTip(tr("Zaškrtnuto = LED svítí / Nezaškrtnuto = LED nesvítí"));
            // clicked fires only on a user's click, not on setChecked, so showCells never writes
            // back into grid_.
            connect(cell, &QAbstractButton::clicked, this, [this, k](bool checked) {
                grid_.setCell(k, checked);
                emit gridChanged();
            });
            cells_[static_cast<std::size_t>(k - 1)] = cell;
        }
    }

    // Sections: v3.0 outputs 1-2 and 3-4, v4.0 1-4 and 5-8; v5.0 has none.
    if (generation() != Generation::V50) {
        // Each section label is centred between the section's first and last rows. With 8 outputs,
        // section 2 spans rowY[4] = 170 to rowY[7] = 237, so the label sits at y 203.
        const int half = layout.outputs / 2;
        for (int section = 0; section < 2; ++section) {
            const int top = rowY[static_cast<std::size_t>(section * half)];
            const int bottom = rowY[static_cast<std::size_t>(section * half + half - 1)];
            label(tr("Sekce %1").arg(section + 1), sectionX, (top + bottom) / 2);
        }
    }
}

void PresetPage::buildBrightness(QWidget* holder) {
    auto* row = qobject_cast<QHBoxLayout*>(holder->layout());
    row->setContentsMargins(0, 0, 0, 0);
    auto* mode = new QComboBox(holder);
    // No generation suffix is added: only the brightness page has these controls, so the plain
    // name cannot collide.
    keep(mode, QStringLiteral("cbPWM"));
    for (std::string_view item : pwmItems())
        mode->addItem(QString::fromStdString(presetText(item)));
    mode->setToolTip(tr("Aktivuje / deaktivuje PWM režim pro program č.0"));
    mode->setStatusTip(mode->toolTip());
    // The mode is stored first, so that cbPWMChange reads the new value when it sets the panels,
    // stick, limits and preview.
    connect(mode, &QComboBox::activated, this, [this](int index) {
        grid_.setPwm(index);
        cbPWMChange();
        emit gridChanged();
    });

    auto* stick = new QSlider(Qt::Horizontal, holder);
    keep(stick, QStringLiteral("tbSim"));
    // The stick starts disabled, and cbPWMChange enables it when the chosen mode's view allows.
    stick->setRange(0, stickPositions);
    stick->setEnabled(false);
    stick->setFixedWidth(160);
    stick->setToolTip(tr("Simulátor kniplu vysílače pro regulaci jasu výstupů č.1 a č.2."));
    stick->setStatusTip(stick->toolTip());
    connect(stick, &QSlider::valueChanged, this, &PresetPage::tbSimChange);

    auto* minimum = new TextUpDown(holder, QStringLiteral("eMinPWM"), [](int v) {
        return translate("kolvex::PresetPage", "MIN PWM: %1%").arg(v);
    });
    keep(minimum, QStringLiteral("udPwmMin"));
    controls_.insert(minimum->edit()->objectName(), minimum->edit());
    // These are the widest bounds; showLimits narrows them to what grid_ allows for the other
    // limit.
    minimum->setRange(pwmMinimumLimit, pwmMinimumTop);
    minimum->setSingleStep(pwmStep);
    minimum->edit()->setToolTip(tr("Minimální hodnota PWM pro výstupy č.1 a č.2."));
    connect(minimum, &QSpinBox::valueChanged, this, &PresetPage::eMinPWMChange);

    auto* maximum = new TextUpDown(holder, QStringLiteral("eMaxPWM"), [](int v) {
        return translate("kolvex::PresetPage", "MAX PWM: %1%").arg(v);
    });
    keep(maximum, QStringLiteral("udPwmMax"));
    controls_.insert(maximum->edit()->objectName(), maximum->edit());
    maximum->setRange(pwmMaximumBottom, pwmMaximumLimit);
    maximum->setSingleStep(pwmStep);
    maximum->edit()->setToolTip(tr("Maximální hodnota PWM pro výstupy č.1 a č.2."));
    connect(maximum, &QSpinBox::valueChanged, this, &PresetPage::eMaxPWMChange);

    row->addWidget(mode);
    row->addWidget(stick);
    row->addWidget(minimum);
    row->addWidget(maximum);
    row->addStretch();
}

// ---- showing the model ----

void PresetPage::showCells() {
    // One repaint for the whole grid, however many cells changed.
    QWidget* box = control(named("gbPredvolby"));
    box->setUpdatesEnabled(false);
    for (int k = 1; k <= grid_.cellCount(); ++k) {
        QCheckBox* cell = cells_[static_cast<std::size_t>(k - 1)];
        // Only cells that differ are touched, and setChecked does not emit clicked, so grid_ stays
        // as it is.
        if (cell->isChecked() != grid_.cell(k)) cell->setChecked(grid_.cell(k));
    }
    box->setUpdatesEnabled(true);
}

void PresetPage::showSelector() {
    auto* list = control<QComboBox>(named("cbVolbaRezimu"));
    const QSignalBlocker blocker(list);
    const auto& entries = selector_.entries();
    // The list is rebuilt only when its texts differ from the selector's entries; otherwise only
    // the current index changes.
    bool same = list->count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < list->count(); ++i)
        same = list->itemText(i) == QString::fromStdString(presetText(entries[static_cast<std::size_t>(i)]));
    if (!same) {
        list->clear();
        for (const std::string& entry : entries)
            list->addItem(QString::fromStdString(presetText(entry)));
    }
    list->setCurrentIndex(selector_.currentIndex());
}

// The spin box is set with signals blocked, so timeStepChange does not run again. The four ruler
// labels then take rulerTexts for the step, and listeners get the new step.
void PresetPage::showTimeStep() {
    auto* upDown = control<QSpinBox>(named("udCasovaOsa"));
    {
        const QSignalBlocker blocker(upDown);
        upDown->setValue(grid_.timeAxe());
    }
    const auto rulers = rulerTexts(grid_.timeAxe());
    for (int group = 0; group < 4; ++group)
        if (auto* label = control<QLabel>(QStringLiteral("lbTime") + named("") + QStringLiteral("_") +
                                          QString::number(group + 1)))
            label->setText(text(rulers[static_cast<std::size_t>(group)]));
    emit timeStepChanged(grid_.timeAxe());
}

// cbPWM exists only on brightness pages, and elsewhere control() returns null and the block is
// skipped.
void PresetPage::showLists() {
    auto* mode = control<QComboBox>(named("cbZapVyp"));
    const QSignalBlocker blocker(mode);
    mode->setCurrentIndex(grid_.onOff());
    if (auto* pwm = control<QComboBox>(QStringLiteral("cbPWM"))) {
        const QSignalBlocker pwmBlocker(pwm);
        pwm->setCurrentIndex(grid_.pwm());
    }
}

void PresetPage::showLimits() {
    auto* minimum = control<QSpinBox>(QStringLiteral("udPwmMin"));
    auto* maximum = control<QSpinBox>(QStringLiteral("udPwmMax"));
    // Pages without brightness have neither spin box, so there is nothing to show.
    if (!minimum || !maximum) return;
    const QSignalBlocker minimumBlocker(minimum);
    const QSignalBlocker maximumBlocker(maximum);
    // Bounds first, so that neither value is pushed by the other's old bound.
    minimum->setRange(pwmMinimumLimit, std::min(pwmMinimumTop, grid_.pwmMinTop()));
    maximum->setRange(std::max(pwmMaximumBottom, grid_.pwmMaxBottom()), pwmMaximumLimit);
    minimum->setValue(grid_.pwmMin());
    maximum->setValue(grid_.pwmMax());
}

void PresetPage::setGrid(const PresetGrid& grid) {
    // A grid from another generation is ignored, with no change and no signal.
    if (grid.generation() != generation()) return;
    // The selector and the brightness preview are left as they are; callers such as loadSettings
    // and the module read refresh the preview afterwards.
    grid_ = grid;
    showCells();
    showTimeStep();
    showLists();
    showLimits();
    emit gridChanged();
}

void PresetPage::loadSettings() {
    setGrid(loadPresets(settingsFolder_, generation()));
    // setGrid does not update the LED preview, so the stick preview is recomputed for the loaded
    // PWM mode.
    tbSimChange();
}

void PresetPage::setCaption(const QString& fileName) {
    window()->setWindowTitle(fileName.isEmpty() ? captionBase()
                                                : captionBase() + QStringLiteral(" - ") + fileName);
}

// ---- set / clear / invert ----

void PresetPage::BitBtnCheckBoxClick() {
    if (generation() == Generation::V40 && sender()) selectionButton(sender()->property("Tag").toInt());
}
void PresetPage::btnReverseSelect30Click() {
    if (generation() == Generation::V30 && sender()) selectionButton(sender()->property("Tag").toInt());
}
void PresetPage::btnReverseSelect50Click() {
    if (generation() == Generation::V50 && sender()) selectionButton(sender()->property("Tag").toInt());
}

// The grid no longer matches a file, so the caption drops the file name and the selector is marked
// as edited.
void PresetPage::selectionButton(int tag) {
    setCaption({});
    selector_.markEdited();
    showSelector();
    if (tag == 3)
        grid_.invertAll();
    else
        grid_.setAll(tag != 0);
    showCells();
    emit gridChanged();
}

// ---- effects ----

void PresetPage::cbVolbaRezimu30Change() {
    if (generation() == Generation::V30) effectChange();
}
void PresetPage::cbVolbaRezimu40Change() {
    if (generation() == Generation::V40) effectChange();
}
void PresetPage::cbVolbaRezimu50Change() {
    if (generation() == Generation::V50) effectChange();
}

void PresetPage::effectChange() {
    // select gives a negative value when the chosen entry has no effect to apply; in that case
    // nothing changes, not even the caption.
    const int effect = selector_.select(control<QComboBox>(named("cbVolbaRezimu"))->currentIndex());
    if (effect < 0) return;
    setCaption({});
    // Seeded at each use, as the random effect always was.
    rng_.seed(
        static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // An effect may change the time step and the lists as well as the cells, hence the three
    // refreshes.
    grid_.applyEffect(effect, rng_);
    showCells();
    showTimeStep();
    showLists();
    emit gridChanged();
}

void PresetPage::cbVolbaRezimuDropDown() {
    // The selector is synced with the list's current index before dropDown changes its entries,
    // and showSelector then rebuilds the list.
    selector_.select(control<QComboBox>(named("cbVolbaRezimu"))->currentIndex());
    selector_.dropDown();
    showSelector();
}

void PresetPage::cbVolbaRezimu30CloseUp() {
    if (generation() == Generation::V30) closeUp();
}
void PresetPage::cbVolbaRezimu40CloseUp() {
    if (generation() == Generation::V40) closeUp();
}
void PresetPage::cbVolbaRezimu50CloseUp() {
    if (generation() == Generation::V50) closeUp();
}

// Runs queued after the list hides (see EffectCombo), so currentIndex already holds any pick the
// user made.
void PresetPage::closeUp() {
    selector_.select(control<QComboBox>(named("cbVolbaRezimu"))->currentIndex());
    selector_.closeUp();
    showSelector();
}

// ---- time step and switching mode ----

void PresetPage::eCasovaOsa30Change() {
    if (generation() == Generation::V30) timeStepChange();
}
void PresetPage::eCasovaOsa40Change() {
    if (generation() == Generation::V40) timeStepChange();
}
void PresetPage::eCasovaOsa50Change() {
    if (generation() == Generation::V50) timeStepChange();
}

void PresetPage::timeStepChange() {
    // grid_ takes the value and showTimeStep writes grid_'s value back to the spin box, so the
    // control and the model end up equal.
    grid_.setTimeAxe(control<QSpinBox>(named("udCasovaOsa"))->value());
    showTimeStep();
    emit gridChanged();
}

void PresetPage::cbZapVypChange() {
    const int index = control<QComboBox>(named("cbZapVyp"))->currentIndex();
    grid_.setOnOff(index);
    emit gridChanged();
    // Only the user's own choice of item 0 explains what it needs.
    if (index == 0)
        host_.boxes().showMessage(
            BoxKind::Information,
            tr("Pro úspěšné spouštění programu po zapnutí napájení je potřeba v konfiguraci "
               "nastavit: \"FailSafe - vypnut\"")
                .toStdString());
}

// ---- brightness (v4.0) ----

void PresetPage::setPanelsColour(const QColor& colour) {
    // The colour shows because each panel fills its background (setAutoFillBackground in
    // buildGrid).
    for (QFrame* panel : panels_) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, colour);
        panel->setPalette(palette);
    }
}

void PresetPage::FormActivatePanels() {
    setPanelsColour(Qt::white);
}

// Blue stays at 255 and v sets red and green: v = 0 gives pure blue, v = 255 gives white.
void PresetPage::setLedShade(QColor& led, int v) {
    led = QColor(v, v, 255);
}

void PresetPage::cbPWMChange() {
    if (!grid_.layout().hasBrightness) return;
    // brightnessModeView decides, from the PWM mode alone, panel colour, stick and limits
    // enabling, the LED shades and any fixed stick position.
    const BrightnessModeView view = brightnessModeView(grid_.pwm());
    auto* stick = control<QSlider>(QStringLiteral("tbSim"));
    setPanelsColour(view.panelsWhite ? QColor(Qt::white) : panelsRegulated);
    stick->setEnabled(view.stickEnabled);
    // Both the edit and the up-down of each limit are enabled or disabled together.
    for (const char* name : {"eMinPWM", "udPwmMin", "eMaxPWM", "udPwmMax"})
        if (QWidget* widget = control(QLatin1String(name))) widget->setEnabled(view.limitsEnabled);
    // In this mode both LEDs show full blue and the stick is left where it is.
    if (view.ledsFullBlue) {
        setLedShade(led1_, 0);
        setLedShade(led2_, 0);
        emit previewChanged();
        return;
    }
    // The stick is moved with its signal blocked, then the preview is recomputed once through
    // tbSimChange.
    if (view.stick) {
        const QSignalBlocker blocker(stick);
        stick->setValue(*view.stick);
    }
    tbSimChange();
}

// Pages without brightness have no stick and return at once. previewChanged is emitted only when
// stickPreview gives a shade for at least one LED.
void PresetPage::tbSimChange() {
    auto* stick = control<QSlider>(QStringLiteral("tbSim"));
    if (!stick) return;
    const PreviewShades shades = stickPreview(grid_.pwm(), stick->value());
    if (!shades.led1 && !shades.led2) return;
    if (shades.led1) setLedShade(led1_, *shades.led1);
    if (shades.led2) setLedShade(led2_, *shades.led2);
    emit previewChanged();
}

void PresetPage::eMinPWMChange() {
    // After storing the minimum, showLimits recomputes both ranges, because the maximum's lower
    // bound depends on it.
    grid_.setPwmMin(control<QSpinBox>(QStringLiteral("udPwmMin"))->value());
    showLimits();
    emit gridChanged();
}

void PresetPage::eMaxPWMChange() {
    // The same as eMinPWMChange, for the maximum and the minimum's upper bound.
    grid_.setPwmMax(control<QSpinBox>(QStringLiteral("udPwmMax"))->value());
    showLimits();
    emit gridChanged();
}

// ---- files ----

QString PresetPage::chooseFile(bool save) {
    const QString filterText = text(grid_.layout().fileFilter);
    const QString folder = dialogStartFolder(settingsFolder_, generation(), DialogFileKind::Presets);
    // A save starts with the last saved name in the folder, while an open starts in the folder
    // only.
    const QString start = save ? dialogStartPath(folder, lastSaveName_) : folder;
    // A dialog set through setFileDialog replaces the real one.
    const QString chosen = fileDialog_ ? fileDialog_(this, save, filterText, start)
                                       : runFileDialog(this, save, filterText, start);
    return chosen;
}

void PresetPage::btnOpenFileClick() {
    const QString path = chooseFile(false);
    if (path.isEmpty()) return;
    // The file is read into a copy, so grid_ stays unchanged when the open is refused.
    PresetGrid loaded = grid_;
    const PresetFileOpen open = openPresetFile(path, loaded);
    // The folder is remembered whenever the file existed, even if its contents are then refused.
    if (!open.notFound) rememberDialogFolder(settingsFolder_, generation(), DialogFileKind::Presets, path);
    if (const std::string refusal = presetOpenRefusal(path, open); !refusal.empty()) {
        // A wrong version gets a warning box; every other refusal gets an error box.
        const bool wrongVersion = !open.notFound && open.load.status == PresetFileStatus::WrongVersion;
        host_.boxes().showMessage(wrongVersion ? BoxKind::Warning : BoxKind::Error, refusal);
        return;
    }
    grid_ = loaded;
    showCells();
    // A loaded file matches no effect entry, so the selection is cleared and the list closed up.
    selector_.clearSelection();
    selector_.closeUp();
    showSelector();
    showTimeStep();
    showLists();
    // Refreshes the panels, stick, limits enabling and preview for the loaded PWM mode.
    cbPWMChange();
    setCaption(fileNameWithoutPath(path));
    emit gridChanged();
}

void PresetPage::btnSaveFileClick() {
    const QString chosen = chooseFile(true);
    if (chosen.isEmpty()) return;
    // The path actually written comes from presetFileName, for this generation; the overwrite
    // check and the caption use it.
    const QString path = presetFileName(chosen, generation());
    // Kept even when the save is then cancelled, so the next save dialog proposes this name.
    lastSaveName_ = QFileInfo(path).fileName();
    Prompter& boxes = host_.boxes();
    // The overwrite question defaults to No.
    if (QFileInfo::exists(path) && !boxes.askYesNoDefaultNo(BoxKind::Warning, overwriteQuestion(path)))
        return;
    // A time step above presetFileTimeAxeLimit asks before saving; answering No cancels the save.
    if (grid_.timeAxe() > presetFileTimeAxeLimit &&
        !boxes.askYesNo(BoxKind::Warning, timeAxeTooLongQuestion(grid_.timeAxe())))
        return;
    if (const FileResult saved = savePresetFile(path, grid_); !saved) {
        boxes.showMessage(BoxKind::Error, withReason(messageText(presetSaveFailedText), saved));
        return;
    }
    rememberDialogFolder(settingsFolder_, generation(), DialogFileKind::Presets, path);
    // After a successful save, the selector records its current entry as saved, and the list and
    // caption show it.
    selector_.select(control<QComboBox>(named("cbVolbaRezimu"))->currentIndex());
    selector_.markSaved();
    showSelector();
    setCaption(fileNameWithoutPath(path));
}

// ---- the module ----

void PresetPage::btnREADDATAClick() {
    const Generation generation = this->generation();
    // Shared between the worker and the completion, so that the completion sees the grid the
    // worker read. It stays empty when the read gives none.
    auto read = std::make_shared<std::optional<PresetGrid>>();
    // The completion checks the QPointer and does nothing if the page has been deleted by then.
    QPointer<PresetPage> page(this);
    host_.startModuleOperation(
        [generation, read](OperationContext& context) {
            PresetReadResult result = runPresetRead(context, generation);
            *read = std::move(result.grid);
            return result.operation;
        },
        [page, read](const ModuleOperationOutcome&) {
            if (!page || !*read) return;
            // setGrid shows the grid; the two calls after it bring the brightness preview and
            // controls up to date.
            page->setGrid(**read);
            page->tbSimChange();
            page->cbPWMChange();
        });
}

void PresetPage::btnWRTDATAClick() {
    // checkPresetWrite shows its own refusal through the prompter, so only the focus is left to
    // set here.
    if (!checkPresetWrite(grid_, host_.boxes())) {
        // The refusal of a list without a selection names none: the empty one gets the focus.
        QWidget* empty = nullptr;
        if (!grid_.onOffSelected())
            empty = control(named("cbZapVyp"));
        else if (grid_.layout().hasBrightness && !grid_.pwmSelected())
            empty = control(QStringLiteral("cbPWM"));
        // Focus moves only when some cell is set, and then to the first unselected list: the
        // switching mode before PWM.
        if (empty && grid_.anySet()) empty->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The worker gets its own copy of the grid and the settings folder, so later edits on the page
    // do not change what is written.
    const PresetGrid grid = grid_;
    OperationHost& host = host_;
    // The worker fills this with the settings save result, and the completion reads it.
    auto saved = std::make_shared<FileResult>();
    host_.startModuleOperation(
        [grid, folder = settingsFolder_, saved](OperationContext& context) {
            ModuleOperationOutcome outcome = runPresetWrite(context, grid);
            // Here, not on the window's thread: the file is synced to disk, which can take long.
            if (outcome.resultCode == presetsWrittenCode) *saved = savePresets(folder, grid);
            return outcome;
        },
        [&host, saved](const ModuleOperationOutcome& outcome) {
            // The module has the presets whatever happened to the file.
            if (outcome.resultCode == presetsWrittenCode && !*saved)
                host.boxes().showMessage(BoxKind::Error, saved->error);
        });
}

} // namespace kolvex
