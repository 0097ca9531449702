#pragma once

#include "presets/EffectSelector.h"
#include "presets/PresetGrid.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <random>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSlider;
class QSpinBox;

class QAbstractButton;

namespace kolvex {

class OperationHost;

// A generation's "Program č.0" page: the preset grid of check boxes bound to a PresetGrid, the
// effect selector, set/clear/invert, the time step and its ruler, the switching mode, on v4.0 the
// brightness controls with their preview, the preset files and the read and write buttons.
//
// The page model is what playback reads: grid() with its cells, column bytes, TimeAxe, OnOff and PWM
// fields, gridChanged() once per edit, timeStepChanged() with the new step, and the two preview colours
// of outputs 1 and 2 with previewChanged().
class PresetPage final : public QWidget {
    Q_OBJECT
public:
    // The file dialogs, replaceable for tests: a path, or empty when cancelled. start is the folder
    // to start in, with the proposed name in it for a save after an earlier one.
    using FileDialog =
        std::function<QString(QWidget* parent, bool save, const QString& filter, const QString& start)>;

    PresetPage(Generation generation, OperationHost& host, QString settingsFolder, QWidget* parent = nullptr);
    ~PresetPage() override;

    Generation generation() const { return grid_.generation(); }
    const PresetGrid& grid() const { return grid_; }
    const EffectSelector& effectSelector() const { return selector_; }
    // The lit colours of Led40_1 and Led40_2 as the brightness preview sets them.
    QColor led1Colour() const { return led1_; }
    QColor led2Colour() const { return led2_; }

    // Shows grid as a read, a file or the settings do: controls set without their user handlers, then
    // the time-step update and on v4.0 the brightness limits' bounds.
    void setGrid(const PresetGrid& grid);
    // The generation's settings file, its defaults where it lacks a key.
    void loadSettings();
    void setFileDialog(FileDialog dialog) { fileDialog_ = std::move(dialog); }

signals:
    void gridChanged();
    void timeStepChanged(int milliseconds);
    void previewChanged();

public slots:
    // Set / clear / invert all, told apart by the sender's Tag (0 clear, 1 set, 3 invert).
    void BitBtnCheckBoxClick();
    void btnReverseSelect30Click();
    void btnReverseSelect50Click();
    // Effects.
    void cbVolbaRezimu30Change();
    void cbVolbaRezimu40Change();
    void cbVolbaRezimu50Change();
    void cbVolbaRezimuDropDown();
    void cbVolbaRezimu30CloseUp();
    void cbVolbaRezimu40CloseUp();
    void cbVolbaRezimu50CloseUp();
    // Time step and switching mode.
    void eCasovaOsa30Change();
    void eCasovaOsa40Change();
    void eCasovaOsa50Change();
    void cbZapVypChange();
    // v4.0 brightness.
    void cbPWMChange();
    void tbSimChange();
    void eMinPWMChange();
    void eMaxPWMChange();
    // The window's first activation: the four panels white and opaque.
    void FormActivatePanels();
    // Files and the module.
    void btnOpenFileClick();
    void btnSaveFileClick();
    void btnREADDATAClick();
    void btnWRTDATAClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    template <typename T = QWidget> T* control(const QString& name) const;
    QString named(const char* stem) const;
    // The page in its sections, in the order their widgets are made (which is the focus order).
    void build();
    QHBoxLayout* buildGridAndTools();
    QHBoxLayout* buildModeRow();
    QHBoxLayout* buildModuleRow();
    // Names a widget and keeps it among the controls.
    QWidget* keep(QWidget* widget, const QString& name);
    void buildGrid(QWidget* box);
    void buildBrightness(QWidget* box);
    void showCells();
    void showSelector();
    void showTimeStep();
    void showLists();
    void showLimits();
    void selectionButton(int tag);
    void effectChange();
    void closeUp();
    void timeStepChange();
    void setCaption(const QString& fileName);
    void setPanelsColour(const QColor& colour);
    void setLedShade(QColor& led, int v);
    QString chooseFile(bool save);

    PresetGrid grid_;
    EffectSelector selector_;
    OperationHost& host_;
    QString settingsFolder_;
    QHash<QString, QWidget*> controls_;
    std::vector<QCheckBox*> cells_; // cell k at k - 1
    std::vector<QFrame*> panels_;
    QColor led1_{0, 0, 255};
    QColor led2_{0, 0, 255};
    FileDialog fileDialog_;
    QString lastSaveName_; // without its folder
    std::mt19937 rng_;
    // The tool buttons' icons, given when the page is first shown (looking them up is slow).
    std::vector<std::pair<QAbstractButton*, int>> pendingIcons_;
};

} // namespace kolvex
