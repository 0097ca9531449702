#pragma once

#include "app/CommandLine.h"
#include "link/Clock.h"

#include <memory>

class QApplication;

namespace kolvex {

class ConverterDriver;
class DemoWorld;
class Prompter;
class TMainForm;

// The application as the window program sets it up: Qt's own catalogue in the run's language, the
// program's name and desktop entry, its icon's resources and its font.
void setUpWindowApplication(QApplication& app);

// The window and the converter it talks to, made from the start options as kolvex-konfigurator makes
// them. The developer tools make theirs here too, so that they drive and show what a user gets.
class WindowSession {
public:
    // boxes: the window's boxes; message boxes when null.
    explicit WindowSession(const StartOptions& options, Prompter* boxes = nullptr);
    ~WindowSession();

    TMainForm& window() { return *window_; }
    DemoWorld* demo() { return demo_.get(); } // null without --demo
    Clock& clock() { return clock_; }

    // Shows the window and brings it to the front; the program's icon follows its first picture.
    void show();

private:
    SystemClock clock_;
    std::unique_ptr<DemoWorld> demo_;
    std::unique_ptr<ConverterDriver> ownDriver_;
    std::unique_ptr<TMainForm> window_; // last: it goes before the converter it talks to
};

} // namespace kolvex
