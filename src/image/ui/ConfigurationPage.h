#pragma once

#include "image/ConfigValues.h"
#include "language/Generation.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <span>

class QMenu;
class QSlider;

namespace kolvex {

class OperationHost;

// A generation's "Konfigurace" page: the controls of its configuration layout, their enabling
// rules and displays, and the read, write and defaults buttons. The page holds the configuration only
// in its controls; values() and setValues() bind them to ConfigValues.
//
// Every change handler of the three generations is a named slot; a page wires and runs only its own
// generation's ones (the others do nothing there).
class ConfigurationPage final : public QWidget {
    Q_OBJECT
public:
    using Handler = void (ConfigurationPage::*)();

    // Built with the layout's initial values and its handlers run. settingsFolder holds the settings
    // file that loadSettings() reads and a confirmed write updates.
    ConfigurationPage(Generation generation, OperationHost& host, QString settingsFolder,
                      QWidget* parent = nullptr);

    Generation generation() const { return generation_; }
    const QString& settingsFolder() const { return settingsFolder_; }

    // What the controls show, by settings key; noSelection for a list without a selection.
    ConfigValues values() const;
    // Sets the controls to what they can show (see normalisedConfiguration), then runs the handlers
    // in the order a read or the settings load runs them.
    void setValues(const ConfigValues& values);
    // The generation's settings file, its defaults where it lacks a key.
    void loadSettings();

public slots:
    // Buttons: the configuration read, the write and the defaults button of each generation.
    void btnREAD30Click();
    void btnREAD40Click();
    void btnREAD50Click();
    void btnWRTCFG30Click();
    void btnWRTCFG40Click();
    void btnWRTCFG50Click();
    void btnDefault30Click();
    void btnDefault40Click();
    void btnDefault50Click();

    // v4.0: enabling rules, neutral band, bar hints, threshold text.
    void cbProg40Change();
    void cbEngineType40Change();
    void cbVoltageGuard40Change();
    void cbCalKnipl40Change();
    void cbNeutral40Change();
    void tbLeft40_1Change();
    void tbRight40_1Change();
    void tbLeft40_0Change();
    void tbRight40_0Change();
    void eVoltage40Change();

    // v3.0 (the window also runs cbCalKnipl30Change after an identification changed cbCalKnipl30).
    void cbCalKnipl30Change();
    void cbNeutral30Change();
    void tbLeft30Change();
    void tbRight30Change();

    // v5.0.
    void cbCalKnipl50Change();
    void cbNeutral50Change();
    void tbLeft50Change();
    void tbRight50Change();

    // The limit bars' popup menu: the focused bar back to 1248 or 1760 µs.
    void Nastavitvchozhodnotu1Click();

private:
    template <typename T = QWidget> T* control(const char* name) const;
    void build();
    void connectHandlers();
    void setControls(const ConfigValues& values);
    void runHandlers(std::span<const Handler> handlers);
    void setControlsEnabled(std::initializer_list<const char*> names, bool enabled);
    int listIndex(const char* name) const;

    void readConfiguration();
    void writeConfiguration();
    void applyDefaults();
    void stickCalibrationChange(Generation generation);
    void neutralChange(Generation generation);
    void barHintChange(const char* bar);
    void showBarPopup(QSlider* bar, const QPoint& position);

    Generation generation_;
    OperationHost& host_;
    QString settingsFolder_;
    QHash<QString, QWidget*> controls_;
    QMenu* popup_ = nullptr;
};

} // namespace kolvex
