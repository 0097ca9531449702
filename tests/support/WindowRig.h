#pragma once

#include "app/ui/MainForm.h"
#include "emulator/VirtualClock.h"
#include "emulator/VirtualConverter.h"
#include "emulator/VirtualModule.h"
#include "settings/SettingsFile.h"
#include "support/RecordingPrompter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace kolvex::test {

// The real window over a virtual converter and module on a virtual clock: every exchange is instant.
// Its operations run on the link thread, so each press waits for the window to report the operation
// finished. The settings files live in a folder of the test's own (a fresh one unless given).
struct WindowRig {
    explicit WindowRig(std::string hw = "4.0", std::string fw = "2.5", QStringList parameters = {},
                       ConverterIdentity identity = {}, bool plugged = true,
                       const QString& settingsFolder = {}, bool messageBoxes = false)
        : module(std::make_shared<VirtualModule>(std::move(hw), std::move(fw)))
        , driver(clock)
        , converter(driver.addConverter(module, std::move(identity))) {
        qputenv(settingsFolderVariable,
                (settingsFolder.isEmpty() ? ownSettings.path() : settingsFolder).toLocal8Bit());
        if (!plugged) converter->unplug();
        // With messageBoxes the window shows its own boxes, for a test to answer as a user does.
        window = std::make_unique<TMainForm>(
            driver, clock, MainFormOptions{parameters, false, messageBoxes ? nullptr : &boxes});
        finished = std::make_unique<QSignalSpy>(window.get(), &TMainForm::operationFinished);
    }

    // Shows the window and waits for the start-up search.
    bool start() {
        window->show();
        return waitFinished(1);
    }

    // True once exactly count operations have finished.
    bool waitFinished(int count) {
        return QTest::qWaitFor([&] { return finished->count() >= count; }, 10000) &&
               finished->count() == count;
    }

    template <typename T = QWidget> T* find(const QString& name) const { return window->findChild<T*>(name); }
    QString text(const QString& label) const { return find<QLabel>(label)->text(); }
    bool enabled(const QString& button) const { return find<QAbstractButton>(button)->isEnabled(); }

    // Presses a button and waits for its operation.
    bool press(const QString& button) {
        const int before = finished->count();
        find<QAbstractButton>(button)->click();
        return waitFinished(before + 1);
    }

    bool moduleGot(const std::string& frame) const {
        const auto& frames = module->receivedFrames();
        return std::find(frames.begin(), frames.end(), frame) != frames.end();
    }

    QTemporaryDir ownSettings;
    VirtualClock clock;
    RecordingPrompter boxes;
    std::shared_ptr<VirtualModule> module;
    VirtualDriver driver;
    std::shared_ptr<VirtualConverter> converter;
    std::unique_ptr<TMainForm> window;
    std::unique_ptr<QSignalSpy> finished;
};

} // namespace kolvex::test
