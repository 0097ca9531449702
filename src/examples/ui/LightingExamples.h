#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace kolvex {

class ExampleWindow;
class PlaybackDriver;
class TView30Form;
class TView40Form;

// The two lighting-examples windows of the main window: made hidden at start, kept for the
// program's life, mirrored by the playback of their generation whether shown or not, and shown by
// the preset pages' buttons (SpeedButton2 on v3.0, SpeedButton1 on v4.0) when those exist.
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

    QPointer<TView30Form> view30_;
    QPointer<TView40Form> view40_;
};

} // namespace kolvex
