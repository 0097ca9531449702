#pragma once

#include "link/Prompter.h"
#include "link/WireRecorder.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kolvex {

class LinesView;

// Brings the recorder's changes from the link thread to the UI thread: the first change after the
// window has read the recorder (rearm) makes one queued call, and no other is made until the window
// reads it again. However many lines arrive, and while no log window reads them, the link thread
// posts nothing more.
class WireLogFeed final : public QObject {
    Q_OBJECT
public:
    explicit WireLogFeed(WireRecorder& recorder, QObject* parent = nullptr);
    ~WireLogFeed() override;

    // Called before the recorder is read: the next change is told again.
    void rearm() { pending_ = false; }

signals:
    void changed();

private:
    WireRecorder& recorder_;
    std::atomic<bool> pending_{false};
};

// The wire log: the operations on the left (time, operation, generation, result), the chosen one's
// lines on the right, sent and received in two colours. Follows a running operation as its lines
// come, keeps the choice and the scroll position, searches (Ctrl+F), copies an operation, saves the
// support report and clears the log after asking.
class TWireLogForm final : public QWidget {
    Q_OBJECT
public:
    // Asked for the report's text and for the file to save it in (empty: cancelled).
    using ReportText = std::function<std::string()>;
    using SaveChooser = std::function<QString(QWidget* parent, const QString& folder, const QString& name)>;

    TWireLogForm(WireRecorder& recorder, WireLogFeed& feed, Prompter& boxes, ReportText report,
                 QWidget* parent = nullptr);

    void setSaveChooser(SaveChooser chooser) { chooseSave_ = std::move(chooser); }
    // Where the save dialog starts.
    void setStartFolder(std::function<QString()> folder) { startFolder_ = std::move(folder); }

    // The chosen operation's lines as shown, one per line.
    QString shownLines() const;
    std::uint64_t selectedId() const;

public slots:
    void refresh();
    void btnCopyClick();
    void btnSaveClick();
    void btnClearClick();
    // Finds the search text in the lines from the cursor on, wrapping round.
    bool findNext();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRefresh();
    void refreshList();
    void showSelected(bool rebuild);
    void appendLines(const std::vector<WireLine>& lines);

    WireRecorder& recorder_;
    WireLogFeed& feed_;
    Prompter& boxes_;
    ReportText report_;
    SaveChooser chooseSave_;
    std::function<QString()> startFolder_;
    QTimer batch_;

    QTreeWidget* list_ = nullptr;
    LinesView* lines_ = nullptr;
    QLineEdit* search_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* clear_ = nullptr;

    QHash<quint64, QTreeWidgetItem*> items_;
    std::uint64_t shownId_ = 0;
    std::uint64_t shownLines_ = 0; // lines of the shown entry already in the view
};

} // namespace kolvex
