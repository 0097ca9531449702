#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <optional>

class QWidget;

namespace kolvex {

class ExampleWindow;
class PlaybackDriver;
class TView30Form;
class TView40Form;

// The two lighting-examples windows of the main window: hidden, kept for the program's life,
// mirrored by the playback of their generation whether shown or not, and shown by the preset pages'
// buttons (SpeedButton2 on v3.0, SpeedButton1 on v4.0) when those exist. A window is made when it is
// first asked for, not with the main window, and takes the playback's latest outputs then.
class LightingExamples final : public QObject {
    Q_OBJECT
public:
    LightingExamples(QWidget* mainWindow, PlaybackDriver& playback);
    ~LightingExamples() override;

    // Null once a window has gone.
    TView30Form* View30Form() const;
    TView40Form* View40Form() const;

    // Connects the pages' buttons that open the windows.
    void bindPages(QWidget* mainWindow);

public slots:
    void SpeedButton2Click(); // v3.0
    void SpeedButton1Click(); // v4.0

private:
    static void present(ExampleWindow* window);

    // A window, made on first use (null once it has gone), with what it last mirrored.
    template <typename Form> struct View {
        QPointer<Form> window;
        bool made = false;
        std::optional<std::uint8_t> outputs;
    };
    template <typename Form> Form* window(View<Form>& view) const;
    template <typename Form> void mirror(View<Form>& view, std::uint8_t outputs);

    QWidget* mainWindow_;
    mutable View<TView30Form> view30_;
    mutable View<TView40Form> view40_;
};

} // namespace kolvex
