/*
 * Implements a scrolling log view. It keeps lines in a deque, each with its pixel width measured
 * once and a flag saying whether it can be measured by counting fixed cells. The vertical bar
 * counts lines, with its value being the index of the top line, and the horizontal bar counts
 * pixels. appendLines holds the SteadyScrollBar, adds and trims lines and updates both ranges,
 * then repaints only the new rows. paintEvent draws only the rows and, for uniform lines, only the
 * cells that were exposed. Selection positions number lines from the first line ever added, so
 * they stay valid as old lines are dropped. The mouse, the auto-scroll timer and the keys all set
 * the selection through select.
 */
#include "app/ui/LinesView.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextLayout>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kolvex {

namespace {

constexpr int margin = 4;        // as a plain text edit's document margin
constexpr int autoScrollMs = 50; // while a selection is dragged past an edge

// True also for an empty string; only characters from space to tilde qualify, the ones measureFont
// checks for one shared advance.
bool printableAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// Rounds toward negative infinity for a positive b. For example, floorDiv(-3, 16) is -1 where -3 /
// 16 is 0, so a point in the top margin maps to the row above the first one in view.
qint64 floorDiv(qint64 a, qint64 b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// A range's bar is told its new range without its signal: each signal has the scroll area lay both
// bars out again, which paints them and the frames under them whole. It is told only when the bar
// has to come or go.
void setRangeQuietly(QScrollBar* bar, int maximum, const QWidget* area) {
    {
        const QSignalBlocker quiet(bar);
        bar->setRange(0, maximum);
    }
    // The signal is sent only when the bar's visibility has to change. For example, a hidden bar
    // whose maximum goes from 0 to 5 emits, so the area shows it.
    if (bar->isVisibleTo(area) != (bar->minimum() < bar->maximum()))
        emit bar->rangeChanged(bar->minimum(), bar->maximum());
}

} // namespace

void SteadyScrollBar::release() {
    held_ = false;
    const Look now = look();
    // An unchanged look means the changes made while held need no paint, since sliderChange
    // skipped them.
    if (now == painted_) return;
    // Only the handle moved: what lies under its old and new places is painted, not the arrows.
    const QRect was = std::get<0>(painted_);
    // The first release has a null rectangle and repaints everything. Later ones repaint only the
    // old and new handle places, grown by two pixels, as long as neither end flag changed.
    if (!was.isNull() && std::get<1>(now) == std::get<1>(painted_) &&
        std::get<2>(now) == std::get<2>(painted_))
        update(was.united(std::get<0>(now)).adjusted(-2, -2, 2, 2));
    else
        update();
}

void SteadyScrollBar::sliderChange(SliderChange change) {
    // The base class would schedule a repaint. That repaint is skipped while held, and also when
    // the handle and end flags are as last painted. Orientation changes always go through.
    if (change != SliderOrientationChange && (held_ || look() == painted_)) return;
    QScrollBar::sliderChange(change);
}

SteadyScrollBar::Look SteadyScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The end flags are part of the look, so reaching or leaving either end repaints even when the
    // handle rectangle stays the same.
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

// The bar at rest: not hovered, nothing pressed.
QStyleOptionSlider SteadyScrollBar::resting() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Every part is drawn and none is active, so no hover or press highlight is baked into the
    // cached pictures.
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    return option;
}

QPixmap SteadyScrollBar::drawn(const QStyleOptionSlider& option, QStyle::SubControls parts) const {
    // The picture is sized in device pixels and given the bar's ratio, so the style draws in the
    // bar's own coordinates.
    QPixmap picture(size() * devicePixelRatio());
    picture.setDevicePixelRatio(devicePixelRatio());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QStyleOptionSlider some = option;
    some.subControls = parts;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &some, &painter, this);
    return picture;
}

bool SteadyScrollBar::paintsFromParts() {
    const QStyleOptionSlider option = resting();
    // The key covers everything the cached groove and arrows depend on; a change to any part of it
    // rebuilds them and tests again.
    const QString key = QStringLiteral("%1 %2x%3 %4 %5 %6 %7 %8")
                            .arg(reinterpret_cast<quintptr>(style()))
                            .arg(width())
                            .arg(height())
                            .arg(static_cast<int>(option.state))
                            .arg(palette().cacheKey())
                            .arg(devicePixelRatio())
                            .arg(value() == minimum())
                            .arg(value() == maximum());
    if (key != backgroundKey_) {
        // Drawn once for this look of the bar, in the style's order (groove, handle, arrows), and used
        // only if the three drawn apart make the very picture the style draws at once.
        backgroundKey_ = key;
        const QStyle::SubControls arrows = QStyle::SC_ScrollBarAddLine | QStyle::SC_ScrollBarSubLine;
        // The groove picture holds every part except the arrows and the handle, which are drawn
        // over it.
        under_ = drawn(option, QStyle::SubControls(QStyle::SC_All) & ~(arrows | QStyle::SC_ScrollBarSlider));
        over_ = drawn(option, arrows);
        QPixmap parts(under_.size());
        parts.setDevicePixelRatio(devicePixelRatio());
        parts.fill(Qt::transparent);
        {
            QPainter painter(&parts);
            drawFromParts(painter, option);
        }
        // If the three layers differ from the style's single drawing by even one pixel, fromParts_
        // is false and the base paint is used until the key changes.
        fromParts_ = parts.toImage() == drawn(option, QStyle::SC_All).toImage();
    }
    return fromParts_;
}

void SteadyScrollBar::paintEvent(QPaintEvent* event) {
    painted_ = look();
    // The style draws the whole groove into a picture of its own at every change of the handle, and
    // fills that tall a picture on helper threads. At rest, the groove drawn once is used again.
    if (underMouse() || isSliderDown() || !paintsFromParts()) return QScrollBar::paintEvent(event);
    QPainter painter(this);
    drawFromParts(painter, resting());
}

void SteadyScrollBar::drawFromParts(QPainter& painter, const QStyleOptionSlider& option) const {
    painter.drawPixmap(0, 0, under_);
    QStyleOptionSlider handle = option;
    handle.subControls = QStyle::SC_ScrollBarSlider;
    // The raster engine fills more than a hundred rows of spans on helper threads, and waking them
    // costs more than the fill: a tall handle is drawn in bands.
    constexpr int band = 30;
    const QRect slider =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    if (orientation() == Qt::Vertical && slider.height() > band) {
        // Bands start two pixels above the handle and run past its bottom. For example, with a
        // handle from 10 to 109, bands start at 8, 38, 68 and 98, and the last one reaches 127.
        for (int top = slider.top() - 2; top <= slider.bottom() + 2; top += band) {
            painter.save();
            painter.setClipRect(QRect(0, top, width(), band));
            style()->drawComplexControl(QStyle::CC_ScrollBar, &handle, &painter, this);
            painter.restore();
        }
    } else {
        style()->drawComplexControl(QStyle::CC_ScrollBar, &handle, &painter, this);
    }
    // The arrows go on top last, matching the style's order of groove, handle, arrows.
    painter.drawPixmap(0, 0, over_);
}

LinesView::LinesView(QWidget* parent)
    : QAbstractScrollArea(parent) {
    // The bar is installed before measureFont and updateRanges, so the first ranges are set on it.
    bar_ = new SteadyScrollBar(Qt::Vertical, this);
    setVerticalScrollBar(bar_);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    measureFont();
    updateRanges();
}

void LinesView::setMaximumLineCount(int count) {
    maximum_ = count;
}

void LinesView::measureFont() {
    const QFontMetrics whole(font());
    // At least 1, since visibleLines, floorDiv and scrolling all divide or multiply by it.
    lineHeight_ = std::max(1, whole.height());
    ascent_ = whole.ascent();
    // The lines' bytes are escaped to printable ASCII: when each of those characters takes one and the
    // same advance, a line's part in view is found and drawn by counting cells.
    const QFontMetricsF metrics(font());
    cell_ = metrics.horizontalAdvance(QLatin1Char(' '));
    // The loop ends early once any character's advance differs and cell_ is 0.
    for (char16_t c = 0x21; c < 0x7F && cell_ > 0; ++c)
        if (metrics.horizontalAdvance(QChar(c)) != cell_) cell_ = 0;
    const QString row(64, QLatin1Char('W'));
    // Also compares a 64-character row with 64 cells. A drift of more than 0.01 pixel in the
    // summed advances turns cell counting off.
    if (cell_ > 0 && std::abs(metrics.horizontalAdvance(row) - 64 * cell_) > 0.01) cell_ = 0;
}

LinesView::Stored LinesView::stored(Line line) const {
    Stored kept;
    // A uniform line's width is length × cell; any other line is measured by the font.
    kept.uniform = cell_ > 0 && printableAscii(line.text);
    kept.width = kept.uniform ? static_cast<qreal>(line.text.size()) * cell_
                              : QFontMetricsF(font()).horizontalAdvance(line.text);
    kept.line = std::move(line);
    return kept;
}

int LinesView::visibleLines() const {
    // For example, a height of 404 with 16-pixel lines gives (404 − 4) / 16 = 25 rows; never fewer
    // than 1.
    return std::max(1, (viewport()->height() - margin) / lineHeight_);
}

int LinesView::topOf(qsizetype index) const {
    // Negative for lines scrolled above the top. For example, with the value at 100, index 103 and
    // 16-pixel lines, the top is 4 + 48 = 52.
    return margin + static_cast<int>(index - verticalScrollBar()->value()) * lineHeight_;
}

void LinesView::updateRanges() {
    const int count = static_cast<int>(lines_.size());
    QScrollBar* vertical = verticalScrollBar();
    vertical->setPageStep(visibleLines());
    // The maximum is the index of the top line when the last line sits at the bottom. For example,
    // 1000 lines with 25 in view gives 975.
    setRangeQuietly(vertical, std::max(0, count - visibleLines()), this);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setPageStep(viewport()->width());
    // One horizontal step is one cell rounded up, or 20 pixels when the characters differ in
    // width.
    horizontal->setSingleStep(cell_ > 0 ? static_cast<int>(std::ceil(cell_)) : 20);
    setRangeQuietly(horizontal,
                    std::max(0, static_cast<int>(std::ceil(widest_)) + 2 * margin - viewport()->width()),
                    this);
}

void LinesView::appendLines(const std::vector<Line>& lines) {
    if (lines.empty()) return;
    QScrollBar* vertical = verticalScrollBar();
    // Measured before adding, so a view at its last line keeps following. A view whose lines all
    // fit has maximum 0 and counts as at the end.
    const bool atEnd = vertical->value() >= vertical->maximum();
    const int kept = vertical->value();
    qsizetype firstNew = static_cast<qsizetype>(lines_.size());
    for (const Line& line : lines) {
        lines_.push_back(stored(line));
        widest_ = std::max(widest_, lines_.back().width);
    }
    qsizetype drop = 0;
    // A maximum of 0 keeps every line.
    if (maximum_ > 0 && static_cast<qsizetype>(lines_.size()) > maximum_) {
        drop = static_cast<qsizetype>(lines_.size()) - maximum_;
        lines_.erase(lines_.begin(), lines_.begin() + drop);
        dropped_ += drop;
        // For example, with a maximum of 1000 and 990 lines, appending 20 drops 10 and moves
        // firstNew from 990 to 980.
        firstNew = std::max<qsizetype>(0, firstNew - drop);
        // The widest line may have been dropped, so the width is measured again over the lines
        // kept.
        widest_ = 0;
        for (const Stored& line : lines_)
            widest_ = std::max(widest_, line.width);
        const Position first{dropped_, 0};
        // Selection ends on dropped lines move to the start of the first kept line.
        anchor_ = std::max(anchor_, first);
        cursor_ = std::max(cursor_, first);
    }
    bar_->hold();
    // The guard releases the bar on both returns below, after the value has followed the new
    // range.
    const auto release = qScopeGuard([this] { bar_->release(); });
    updateRanges();
    if (drop > 0) {
        // Every line moved up: the same lines stay in view (or the last ones), painted whole.
        const QSignalBlocker still(vertical);
        // Subtracting the drop keeps the same lines on screen. For example, a value of 500 with 10
        // dropped becomes 490.
        vertical->setValue(atEnd ? vertical->maximum() : std::max<qsizetype>(0, kept - drop));
        viewport()->update();
        return;
    }
    // Following, the lines in view scroll up by the new ones; the new lines are painted, nothing else.
    if (atEnd) vertical->setValue(vertical->maximum());
    const int top = topOf(firstNew);
    // New lines that start below the viewport need no paint.
    if (top < viewport()->height())
        viewport()->update(QRect(0, top, viewport()->width(), viewport()->height() - top));
}

void LinesView::clear() {
    lines_.clear();
    dropped_ = 0;
    widest_ = 0;
    anchor_ = cursor_ = Position{};
    updateRanges();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

QString LinesView::text() const {
    QString all;
    qsizetype size = 0;
    // Reserves one separator per line, one more than the join uses.
    for (const Stored& line : lines_)
        size += line.line.text.size() + 1;
    all.reserve(size);
    for (const Stored& line : lines_) {
        // Lines are compared by address to put a line feed before each line but the first.
        if (&line != &lines_.front()) all += QLatin1Char('\n');
        all += line.line.text;
    }
    return all;
}

QString LinesView::selectedText() const {
    // Ordering the ends makes a selection dragged upward read the same as one dragged downward.
    const Position from = std::min(anchor_, cursor_);
    const Position to = std::max(anchor_, cursor_);
    QString text;
    for (qint64 line = from.line; line <= to.line; ++line) {
        const qsizetype index = indexOf(line);
        if (index < 0 || index >= lineCount()) continue;
        const QString& whole = lines_[static_cast<std::size_t>(index)].line.text;
        // Columns beyond a line's length are clamped to it.
        const qsizetype start = line == from.line ? std::min(from.column, whole.size()) : 0;
        const qsizetype end = line == to.line ? std::min(to.column, whole.size()) : whole.size();
        if (line != from.line) text += QLatin1Char('\n');
        text += whole.mid(start, end - start);
    }
    return text;
}

void LinesView::select(Position anchor, Position cursor) {
    anchor_ = anchor;
    cursor_ = cursor;
    viewport()->update();
}

void LinesView::selectAll() {
    if (lines_.empty()) return;
    // The selection runs from the first kept line to the end of the last line.
    select({dropped_, 0}, {dropped_ + lineCount() - 1, lines_.back().line.text.size()});
    setSelectionToX11();
}

void LinesView::copy() const {
    const QString text = selectedText();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void LinesView::setSelectionToX11() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = selectedText();
    // Only where the platform has a selection clipboard, and only for a non-empty selection.
    if (clipboard->supportsSelection() && !text.isEmpty()) clipboard->setText(text, QClipboard::Selection);
}

bool LinesView::find(const QString& text, bool fromTop) {
    if (text.isEmpty() || lines_.empty()) return false;
    // Searching starts after the later selection end, so a current match is not found again. It
    // starts no earlier than the first kept line and does not wrap round, returning false at the
    // end.
    const Position start =
        fromTop ? Position{dropped_, 0} : std::max({anchor_, cursor_, Position{dropped_, 0}});
    for (qsizetype index = indexOf(start.line); index < lineCount(); ++index) {
        const QString& line = lines_[static_cast<std::size_t>(index)].line.text;
        const qsizetype from = index == indexOf(start.line) ? start.column : 0;
        const qsizetype at = line.indexOf(text, from, Qt::CaseInsensitive);
        if (at < 0) continue;
        const Position found{dropped_ + index, at};
        const Position end{dropped_ + index, at + text.size()};
        select(found, end);
        ensureVisible(found, end);
        return true;
    }
    return false;
}

qreal LinesView::xOf(const Stored& line, qsizetype column) const {
    column = std::clamp<qsizetype>(column, 0, line.line.text.size());
    return line.uniform ? static_cast<qreal>(column) * cell_
                        : QFontMetricsF(font()).horizontalAdvance(line.line.text.left(column));
}

void LinesView::ensureVisible(Position from, Position to) {
    const qsizetype index = indexOf(from.line);
    if (index < 0 || index >= lineCount()) return;
    QScrollBar* vertical = verticalScrollBar();
    // The view scrolls as little as needed: a line above goes to the top row, a line below goes to
    // the bottom row.
    if (index < vertical->value())
        vertical->setValue(static_cast<int>(index));
    else if (index >= vertical->value() + visibleLines())
        vertical->setValue(static_cast<int>(index) - visibleLines() + 1);
    const Stored& line = lines_[static_cast<std::size_t>(index)];
    QScrollBar* horizontal = horizontalScrollBar();
    const int left = static_cast<int>(std::floor(xOf(line, from.column)));
    // For a selection spanning lines, the first line's end is shown.
    const int right =
        static_cast<int>(std::ceil(xOf(line, to.line == from.line ? to.column : line.line.text.size())));
    const int width = viewport()->width() - 2 * margin;
    // The right edge is handled first, then the left, so when the span is wider than the view its
    // start stays visible.
    if (right - horizontal->value() > width) horizontal->setValue(right - width);
    if (left < horizontal->value()) horizontal->setValue(left);
}

LinesView::Position LinesView::positionAt(QPoint point) const {
    if (lines_.empty()) return {dropped_, 0};
    // For example, y = 2 with a margin of 4 gives floorDiv(-2, 16) = -1, which is the row above
    // the top one in view.
    const qint64 row = verticalScrollBar()->value() + floorDiv(point.y() - margin, lineHeight_);
    if (row < 0) return {dropped_, 0};
    // Points above the first line or below the last clamp to the text's start or its end.
    if (row >= lineCount()) return {dropped_ + lineCount() - 1, lines_.back().line.text.size()};
    const Stored& line = lines_[static_cast<std::size_t>(row)];
    // Content x: the horizontal scroll is added and the margin removed.
    const qreal x = point.x() + horizontalScrollBar()->value() - margin;
    qsizetype column = 0;
    if (line.uniform) {
        // Rounds to the nearer cell boundary. For example, x = 17.4 with a cell of 8 gives 2.175,
        // which is column 2.
        column = static_cast<qsizetype>(std::lround(x / cell_));
    } else {
        // A single unwrapped line is laid out so that xToCursor can find the column under a
        // variable-width character.
        QTextLayout layout(line.line.text, font());
        layout.beginLayout();
        QTextLine laid = layout.createLine();
        layout.endLayout();
        column = laid.isValid() ? laid.xToCursor(x) : 0;
    }
    return {dropped_ + row, std::clamp<qsizetype>(column, 0, line.line.text.size())};
}

void LinesView::paintEvent(QPaintEvent* event) {
    if (lines_.empty()) return;
    QPainter painter(viewport());
    painter.setFont(font());
    const QRect area = event->rect();
    const qint64 top = verticalScrollBar()->value();
    // Only rows meeting the exposed rectangle are painted, clamped to the lines stored.
    const qint64 first = std::max<qint64>(0, top + floorDiv(area.top() - margin, lineHeight_));
    const qint64 last =
        std::min<qint64>(lineCount() - 1, top + floorDiv(area.bottom() - margin, lineHeight_));
    const qreal left = margin - horizontalScrollBar()->value();
    const Position from = std::min(anchor_, cursor_);
    const Position to = std::max(anchor_, cursor_);
    const QPalette& colours = palette();

    for (qint64 index = first; index <= last; ++index) {
        const Stored& line = lines_[static_cast<std::size_t>(index)];
        const QString& text = line.line.text;
        const int y = topOf(index);
        // Only the characters in view are drawn: the others would be shaped and clipped away.
        auto draw = [&] {
            if (!line.uniform) {
                painter.drawText(QPointF(left, y + ascent_), text);
                return;
            }
            const auto begin = std::clamp<qsizetype>(
                static_cast<qsizetype>(std::floor((area.left() - left) / cell_)) - 1, 0, text.size());
            const auto end = std::clamp<qsizetype>(
                static_cast<qsizetype>(std::ceil((area.right() + 1 - left) / cell_)) + 1, 0, text.size());
            if (end > begin)
                painter.drawText(QPointF(left + static_cast<qreal>(begin) * cell_, y + ascent_),
                                 text.mid(begin, end - begin));
        };
        const qint64 number = dropped_ + index;
        QRectF chosen;
        // An empty selection highlights nothing.
        if (from != to && number >= from.line && number <= to.line) {
            const qreal start = number == from.line ? xOf(line, from.column) : 0;
            // A selection going on past the line's end shows its line break as one cell.
            const qreal end = number == to.line ? xOf(line, to.column)
                                                : line.width + (cell_ > 0 ? cell_ : lineHeight_ / 2.0);
            chosen = QRectF(left + start, y, end - start, lineHeight_);
            painter.fillRect(chosen, colours.brush(QPalette::Highlight));
        }
        // The line is drawn in its own colour, then drawn again clipped to the highlight in the
        // highlighted-text colour.
        painter.setPen(line.line.colour.isValid() ? line.line.colour : colours.color(QPalette::Text));
        draw();
        if (!chosen.isEmpty()) {
            painter.save();
            painter.setClipRect(chosen);
            painter.setPen(colours.color(QPalette::HighlightedText));
            draw();
            painter.restore();
        }
    }
}

void LinesView::resizeEvent(QResizeEvent* event) {
    QScrollBar* vertical = verticalScrollBar();
    // Only a view scrolled to a non-zero maximum stays pinned to its end across the resize.
    const bool atEnd = vertical->value() >= vertical->maximum() && vertical->maximum() > 0;
    QAbstractScrollArea::resizeEvent(event);
    updateRanges();
    if (atEnd) vertical->setValue(vertical->maximum());
}

void LinesView::scrollContentsBy(int dx, int dy) {
    // dy is counted in lines, since the vertical value is a line index, and is turned into pixels;
    // dx is already in pixels.
    viewport()->scroll(dx, dy * lineHeight_);
}

void LinesView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    measureFont();
    widest_ = 0;
    for (Stored& line : lines_) {
        // Each line's width and uniform flag are measured again with the new font's cell.
        line = stored(std::move(line.line));
        widest_ = std::max(widest_, line.width);
    }
    updateRanges();
    viewport()->update();
}

void LinesView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const Position at = positionAt(event->position().toPoint());
    // Shift keeps the old anchor and extends the selection to the click.
    select(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
    selecting_ = true;
    dragAt_ = event->position().toPoint();
}

void LinesView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return QAbstractScrollArea::mouseMoveEvent(event);
    dragAt_ = event->position().toPoint();
    select(anchor_, positionAt(dragAt_));
    // Outside the viewport, a 50 ms timer keeps scrolling while the pointer is still.
    if (viewport()->rect().contains(dragAt_))
        autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start(autoScrollMs, this);
}

void LinesView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != autoScroll_.timerId()) return QAbstractScrollArea::timerEvent(event);
    const QRect view = viewport()->rect();
    // Each tick scrolls one step toward every edge the pointer is past, then extends the selection
    // to the point under it.
    if (dragAt_.y() < view.top()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (dragAt_.y() > view.bottom()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (dragAt_.x() < view.left()) horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (dragAt_.x() > view.right())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    select(anchor_, positionAt(dragAt_));
}

void LinesView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    selecting_ = false;
    autoScroll_.stop();
    // A finished drag puts the selection on the X11 selection clipboard.
    setSelectionToX11();
}

void LinesView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || lines_.empty())
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    // The word under the pointer: what lies between blanks.
    const Position at = positionAt(event->position().toPoint());
    // positionAt clamps to a stored line, so the index is valid once lines_ is not empty.
    const QString& text = lines_[static_cast<std::size_t>(indexOf(at.line))].line.text;
    qsizetype start = std::min(at.column, text.size());
    qsizetype end = start;
    // The word grows left and right to the nearest whitespace; clicking on a blank selects
    // nothing.
    while (start > 0 && !text.at(start - 1).isSpace())
        --start;
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    select({at.line, start}, {at.line, end});
    setSelectionToX11();
}

void LinesView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else if (event == QKeySequence::MoveToStartOfLine) {
        // Start and end of line scroll horizontally, since the view has no text cursor to move.
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event == QKeySequence::MoveToEndOfLine) {
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void LinesView::contextMenuEvent(QContextMenuEvent* event) {
    // Qt's own words for a read-only text's menu, in its own catalogue.
    QMenu menu(this);
    // The context is QWidgetTextControl, so Qt's own translations for these words are used.
    QAction* copyAction =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy") + QLatin1Char('\t') +
                       QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
    // Copy is enabled only when the selection is not empty.
    copyAction->setEnabled(anchor_ != cursor_);
    connect(copyAction, &QAction::triggered, this, [this] { copy(); });
    menu.addSeparator();
    QAction* all =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All") + QLatin1Char('\t') +
                       QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText));
    all->setEnabled(!lines_.empty());
    connect(all, &QAction::triggered, this, [this] { selectAll(); });
    menu.exec(event->globalPos());
}

} // namespace kolvex
