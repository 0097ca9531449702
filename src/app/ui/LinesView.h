#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QPixmap>
#include <QScrollBar>
#include <QString>
#include <QStyle>
#include <QStyleOptionSlider>

#include <compare>
#include <deque>
#include <tuple>
#include <vector>

namespace kolvex {

// The view's vertical bar. It repaints only when what it draws changed: following a long log, its
// range grows at every block and its value follows, while its handle shrinks by a pixel now and then,
// or not at all once at its smallest. At rest, its groove and arrows are drawn once and the handle
// between them.
class SteadyScrollBar final : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

    // Changes made while held are looked at once, on release: a new range and the value that follows
    // it are one change on the screen.
    void hold() { held_ = true; }
    void release();
    // Whether the bar at rest is drawn from its groove drawn once and its handle: only where that
    // makes the picture the style draws at once.
    bool paintsFromParts();

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    using Look = std::tuple<QRect, bool, bool>; // the handle, and whether it is at either end
    Look look() const;
    QStyleOptionSlider resting() const;
    QPixmap drawn(const QStyleOptionSlider& option, QStyle::SubControls parts) const;
    void drawFromParts(QPainter& painter, const QStyleOptionSlider& option) const;

    Look painted_;
    bool held_ = false;
    QString backgroundKey_;
    QPixmap under_; // the groove
    QPixmap over_;  // the arrows
    bool fromParts_ = false;
};

// The wire log's lines: each in one colour, in the widget's fixed-pitch font, never wrapped, the
// oldest dropped beyond a maximum. Made for following a long upload: adding a line lays nothing out,
// and a paint draws only the characters in view, so a block's line of some 520 characters costs
// what its visible part costs. Text is selected with the mouse and copied (Ctrl+C, the context
// menu, and the X11 selection), and found case-insensitively as in a plain text edit.
class LinesView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Line {
        QString text;
        QColor colour; // none: the palette's text colour
    };

    explicit LinesView(QWidget* parent = nullptr);

    // Beyond this, the oldest lines go.
    void setMaximumLineCount(int count);
    // Adds lines at the end; a view showing its last line keeps showing it.
    void appendLines(const std::vector<Line>& lines);
    void clear();

    // The lines, joined by line feeds.
    QString text() const;
    qsizetype lineCount() const { return static_cast<qsizetype>(lines_.size()); }
    QString selectedText() const;
    void selectAll();
    void copy() const;
    // Selects the next occurrence of text after the selection (or from the top when fromTop is set),
    // ignoring case, and scrolls it into view; false when there is none.
    bool find(const QString& text, bool fromTop = false);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // A place in the text: the line counted from the first line ever added (so it survives the
    // oldest lines going) and the character within it.
    struct Position {
        qint64 line = 0;
        qsizetype column = 0;
        auto operator<=>(const Position&) const = default;
    };
    struct Stored {
        Line line;
        qreal width = 0;
        bool uniform = false; // every character one cell wide
    };

    void measureFont();
    Stored stored(Line line) const;
    void updateRanges();
    int visibleLines() const;
    qsizetype indexOf(qint64 line) const { return static_cast<qsizetype>(line - dropped_); }
    int topOf(qsizetype index) const;
    qreal xOf(const Stored& line, qsizetype column) const;
    Position positionAt(QPoint point) const;
    void select(Position anchor, Position cursor);
    void ensureVisible(Position from, Position to);
    void setSelectionToX11() const;

    SteadyScrollBar* bar_ = nullptr;
    std::deque<Stored> lines_;
    qint64 dropped_ = 0; // lines gone from the front
    qsizetype maximum_ = 0;
    qreal widest_ = 0;
    qreal cell_ = 0; // the advance of every printable ASCII character, 0 when they differ
    int lineHeight_ = 1;
    int ascent_ = 0;
    Position anchor_, cursor_;
    bool selecting_ = false;
    QBasicTimer autoScroll_;
    QPoint dragAt_;
};

} // namespace kolvex
