/*
 * Tests LinesView, a scrolled view of coloured lines. It checks that drawing only the visible
 * characters matches drawing whole lines, selection by mouse and keyboard with copying,
 * case-insensitive find that scrolls to the match, trimming to a maximum line count while keeping
 * the view's place, and SteadyScrollBar painting like a plain QScrollBar. Each test uses a
 * ShownView with a fixed-pitch font, so a column maps to x by simple arithmetic.
 */
#include "app/ui/LinesView.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QtTest>

using namespace kolvex;

namespace {

constexpr int margin = 4; // where the first line's first character starts in the view

// With shaping and kerning off, each character advances one cell, so column * cell() gives its x.
QFont logFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    return font;
}

// All lines get the one colour, dark blue by default.
std::vector<LinesView::Line> plain(const QStringList& texts, QColor colour = QColor(0, 0, 170)) {
    std::vector<LinesView::Line> lines;
    for (const QString& text : texts)
        lines.push_back({text, colour});
    return lines;
}

// A view of its own size with the log's font, shown.
struct ShownView {
    explicit ShownView(QSize size = {320, 200}) {
        view.setFont(logFont());
        view.resize(size);
        view.show();
    }
    qreal cell() const { return QFontMetricsF(view.font()).horizontalAdvance(QLatin1Char('x')); }
    int lineHeight() const { return QFontMetrics(view.font()).height(); }
    // The middle of a character on a line shown, in the viewport.
    QPoint at(int row, int column) const {
        // The vertical scroll value counts lines. The row is taken relative to the top line shown,
        // and the x offset is subtracted in pixels. Using column + 0.3 lands inside the character
        // rather than on its left edge; for example, row 0, column 6, unscrolled gives x = 4 + 6.3
        // * cell.
        const int top = margin + (row - view.verticalScrollBar()->value()) * lineHeight();
        const qreal x = margin + (column + 0.3) * cell() - view.horizontalScrollBar()->value();
        return {static_cast<int>(x), top + lineHeight() / 2};
    }
    LinesView view;
};

} // namespace

class LinesViewTest : public QObject {
    Q_OBJECT
private slots:
    void drawsWhatTheWholeLinesDrawAtEveryOffset();
    void selectsWithTheMouseAndCopies();
    void findsIgnoringCaseAndScrollsTheMatchIntoView();
    void keepsItsNewestLinesAndTheLinesInView();
    void itsBarDrawsWhatTheStyleDraws();
};

// Only the characters in view are drawn: what shows is what drawing every line whole shows, wherever
// the view is scrolled, for escaped bytes and for a line with diacritics alike.
void LinesViewTest::drawsWhatTheWholeLinesDrawAtEveryOffset() {
    ShownView shown;
    LinesView& view = shown.view;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QString block = QStringLiteral("> \\x01\\x07\\xF8");
    for (int i = 0; i < 128; ++i)
        block += QStringLiteral("\\x%1").arg((i * 37) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    std::vector<LinesView::Line> lines = plain({block, QStringLiteral("< \\x06")});
    lines.push_back(
        {QStringLiteral("(12 starších řádků se nevešlo do záznamu) — žluťoučký kůň úpěl ďábelské ódy"), {}});
    lines.push_back({QStringLiteral("! FT_Read: 4"), QColor(170, 0, 0)});
    view.appendLines(lines);

    QWidget* viewport = view.viewport();
    const int maximum = view.horizontalScrollBar()->maximum();
    // The scroll range must be wide enough that most offsets cut through the middle of that line.
    QVERIFY(maximum > 3 * viewport->width());
    // The offsets include ones that are not multiples of a cell, so characters cut at the left
    // edge are checked as well.
    for (const int offset : {0, 1, 7, static_cast<int>(shown.cell() * 11) + 3, 333, maximum / 2, maximum}) {
        view.horizontalScrollBar()->setValue(offset);
        QPixmap whole(viewport->size());
        whole.fill(viewport->palette().color(QPalette::Base));
        QPainter painter(&whole);
        painter.setFont(view.font());
        const QFontMetrics metrics(view.font());
        for (std::size_t row = 0; row < lines.size(); ++row) {
            const QColor colour =
                lines[row].colour.isValid() ? lines[row].colour : view.palette().color(QPalette::Text);
            painter.setPen(colour);
            // The reference draws each whole line shifted left by the offset, with its baseline at
            // margin + row * height + ascent.
            painter.drawText(QPointF(margin - offset,
                                     margin + static_cast<int>(row) * metrics.height() + metrics.ascent()),
                             lines[row].text);
        }
        painter.end();
        // Both images are converted to RGB32 so that only pixel colours are compared.
        QCOMPARE(viewport->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 whole.toImage().convertToFormat(QImage::Format_RGB32));
    }
}

void LinesViewTest::selectsWithTheMouseAndCopies() {
    ShownView shown;
    LinesView& view = shown.view;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.appendLines(plain({"alpha beta", "gamma delta", "epsilon"}));
    QWidget* viewport = view.viewport();

    // From "beta" on the first line to the end of "gamma" on the second, across the line break.
    QTest::mousePress(viewport, Qt::LeftButton, {}, shown.at(0, 6));
    QMouseEvent move(QEvent::MouseMove, shown.at(1, 5), viewport->mapToGlobal(shown.at(1, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, shown.at(1, 5));
    QCOMPARE(view.selectedText(), QStringLiteral("beta\ngamma"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("beta\ngamma"));

    // Column 8 of "gamma delta" falls in "delta", so the double-click selects that word.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, shown.at(1, 8));
    QCOMPARE(view.selectedText(), QStringLiteral("delta"));

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view.selectedText(), view.text());
    QCOMPARE(view.text(), QStringLiteral("alpha beta\ngamma delta\nepsilon"));

    // clear() empties both the text and the selection.
    view.clear();
    QCOMPARE(view.text(), QString());
    QCOMPARE(view.selectedText(), QString());
}

void LinesViewTest::findsIgnoringCaseAndScrollsTheMatchIntoView() {
    ShownView shown;
    LinesView& view = shown.view;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QStringList texts;
    for (int row = 0; row < 300; ++row) {
        QString text(600, QLatin1Char('.'));
        // Only rows 200 and 250 contain "Mark", at column 500, far outside the first screen in
        // both directions.
        if (row == 200 || row == 250) text.replace(500, 4, QStringLiteral("Mark"));
        texts << text;
    }
    view.appendLines(plain(texts));
    view.verticalScrollBar()->setValue(0);

    // The search ignores case. It selects the match and scrolls it into view both vertically and
    // horizontally.
    QVERIFY(view.find(QStringLiteral("MARK")));
    QCOMPARE(view.selectedText(), QStringLiteral("Mark"));
    const QRect viewport = view.viewport()->rect();
    QVERIFY2(viewport.contains(shown.at(200, 500)) && viewport.contains(shown.at(200, 503)),
             qPrintable(QStringLiteral("top line %1, offset %2")
                            .arg(view.verticalScrollBar()->value())
                            .arg(view.horizontalScrollBar()->value())));

    // The next one after the selection, then none, then from the top again.
    QVERIFY(view.find(QStringLiteral("mark")));
    QVERIFY(viewport.contains(shown.at(250, 502)));
    // With no match after the selection, find returns false and leaves the selection as it was.
    QVERIFY(!view.find(QStringLiteral("mark")));
    QCOMPARE(view.selectedText(), QStringLiteral("Mark"));
    // The true argument searches from the top, so it finds row 200 again.
    QVERIFY(view.find(QStringLiteral("mark"), true));
    QVERIFY(viewport.contains(shown.at(200, 502)));
    QVERIFY(!view.find(QStringLiteral("nothing like this"), true));
}

// Beyond the maximum the oldest lines go: a view at its end stays there, a view scrolled back keeps
// showing the same lines, and a selection keeps its text.
void LinesViewTest::keepsItsNewestLinesAndTheLinesInView() {
    ShownView shown;
    LinesView& view = shown.view;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setMaximumLineCount(50);
    QScrollBar* bar = view.verticalScrollBar();
    auto batch = [&](int from) {
        QStringList texts;
        for (int n = from; n < from + 10; ++n)
            texts << QStringLiteral("line %1").arg(n);
        view.appendLines(plain(texts));
    };
    for (int from = 0; from < 100; from += 10)
        batch(from);
    QStringList expected;
    for (int n = 50; n < 100; ++n)
        expected << QStringLiteral("line %1").arg(n);
    QCOMPARE(view.text(), expected.join(QLatin1Char('\n')));
    // A view that was at its end follows the new lines.
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(bar->maximum() > 20);

    // The scroll value indexes the top line shown.
    auto topLine = [&] { return view.text().split(QLatin1Char('\n')).at(bar->value()); };
    bar->setValue(20);
    QCOMPARE(topLine(), QStringLiteral("line 70"));
    QVERIFY(view.find(QStringLiteral("line 75"), true));
    bar->setValue(20);
    batch(100);
    QCOMPARE(topLine(), QStringLiteral("line 70"));
    QCOMPARE(view.selectedText(), QStringLiteral("line 75"));
    QCOMPARE(view.lineCount(), 50);

    // Back at the end, a new batch leaves the view at the end again.
    bar->setValue(bar->maximum());
    batch(110);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(view.text().split(QLatin1Char('\n')).constLast(), QStringLiteral("line 119"));
}

// At rest the bar is drawn from its groove and arrows drawn once and its handle between them, a tall
// handle in bands: the picture is the style's own wherever the handle is and however long.
void LinesViewTest::itsBarDrawsWhatTheStyleDraws() {
    struct Case {
        int height, maximum, page, value;
    };
    // The cases cover a range of 0, a handle at each end, a large range that gives the smallest
    // handle, and short bars.
    const Case cases[] = {{454, 0, 32, 0},     {454, 10, 32, 0},    {454, 10, 32, 5},   {454, 10, 32, 10},
                          {454, 120, 32, 120}, {454, 600, 32, 300}, {454, 5000, 32, 0}, {454, 5000, 32, 5000},
                          {120, 40, 8, 17},    {60, 3, 2, 3}};
    for (const Case& c : cases) {
        // Both bars get the same size, range, page and value. Their pictures must match pixel for
        // pixel.
        SteadyScrollBar steady(Qt::Vertical);
        QScrollBar plain(Qt::Vertical);
        for (QScrollBar* bar : {static_cast<QScrollBar*>(&steady), &plain}) {
            bar->resize(14, c.height);
            bar->setRange(0, c.maximum);
            bar->setPageStep(c.page);
            bar->setValue(c.value);
        }
        const QString at = QStringLiteral("height %1, range %2, page %3, value %4")
                               .arg(c.height)
                               .arg(c.maximum)
                               .arg(c.page)
                               .arg(c.value);
        // The steady bar must take its part-by-part path for every case, so the comparison below
        // checks that path.
        QVERIFY2(steady.paintsFromParts(), qPrintable(at));
        QVERIFY2(steady.grab().toImage() == plain.grab().toImage(), qPrintable(at));
    }
}

QTEST_MAIN(LinesViewTest)
#include "linesview_qtest.moc"
