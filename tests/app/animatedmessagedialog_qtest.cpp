#include "app/ui/AnimatedMessageDialog.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace kolvex;

namespace {

// Stands in for the main window: its ftName40 label tells the dialog whether a converter is known.
struct MainWindow {
    // The window is shown so that frameGeometry() has real values for the centring check. The
    // label starts as "---"; tests later set a converter name in it so that the dialog's next
    // check sees one.
    MainWindow() {
        window.setGeometry(100, 100, 984, 458);
        name = new QLabel(QStringLiteral("---"), &window);
        name->setObjectName(QStringLiteral("ftName40"));
        window.show();
    }
    QWidget window;
    QLabel* name;
};

// The dialog is allocated on the heap and parented to main.window. Tests declare MainWindow before
// the unique_ptr that owns the dialog, so the dialog is destroyed first and leaves its parent; the
// other order would delete it twice. Every call passes the same title, Warning kind and the value
// 10; only the text, the button set, the colour and flashing vary.
TAnimatedMessageDialog* makeDialog(MainWindow& main, const QString& text, int buttons,
                                   QColor bar = QColor(255, 0, 0), bool flash = false) {
    return new TAnimatedMessageDialog(&main.window, text, QStringLiteral("Varování"), BoxKind::Warning,
                                      buttons, bar, 10, flash, false);
}

// Returns null when no child is named AImage, so callers check the result before using it.
QWidget* bar(TAnimatedMessageDialog* dialog) {
    return dialog->findChild<QWidget*>(QStringLiteral("AImage"));
}

} // namespace

class AnimatedMessageDialogTest : public QObject {
    Q_OBJECT

private slots:
    void shortTextGeometry();
    void longTextIsWider();
    void yesNoButtons();
    void enterAnswers_data();
    void enterAnswers();
    void closeButtonCancels();
    void barColours_data();
    void barColours();
    void barGrowsAndStartsAgain();
    void closesItselfWhenConverterFound();
    void functionReturnsTwoWhenClosedByItself();
    void answeredDialogAnswersNoMore();
    void flashesOnlyWhenAsked();
};

void AnimatedMessageDialogTest::shortTextGeometry() {
    MainWindow main;
    std::unique_ptr<TAnimatedMessageDialog> dialog(makeDialog(main, QStringLiteral("Krátký text"), 1));
    // 180x150 is the size a short text gets. longTextIsWider shows that only the width grows with
    // the text.
    QCOMPARE(dialog->size(), QSize(180, 150));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Varování"));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OK"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->geometry().size(), QSize(75, 25));
    // OK is centred horizontally: 180 / 2 - 75 / 2 = 90 - 37 = 53.
    QCOMPARE(ok->x(), 180 / 2 - 75 / 2);
    QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("Yes")));

    QWidget* image = bar(dialog.get());
    QVERIFY(image);
    // The bar is inset 8 px on each side (width 180 - 16 = 164) and is 5 px tall. Its top sits
    // halfway into the gap below the buttons, moved up 2 px. For example, if OK's bottom were at
    // 120, the gap is 29, so y = 150 - 14 - 2 = 134.
    QCOMPARE(image->geometry(), QRect(8, 150 - (150 - ok->geometry().bottom() - 1) / 2 - 2, 180 - 16, 5));
    QVERIFY(image->y() > ok->geometry().bottom());

    // centred over the main window's frame
    const QRect frame = main.window.frameGeometry();
    // The dialog's centre is placed on the centre of the frame: it is moved left and up by half of
    // 180x150.
    QCOMPARE(dialog->pos(),
             QPoint(frame.left() + frame.width() / 2 - 90, frame.top() + frame.height() / 2 - 75));
}

void AnimatedMessageDialogTest::longTextIsWider() {
    MainWindow main;
    std::unique_ptr<TAnimatedMessageDialog> dialog(
        makeDialog(main, QStringLiteral("Převodník KX_USBLNK nebyl nalezen v žádném USB portu !!!"), 1));
    // A long text widens the dialog but keeps its height. The OK button and the bar follow the new
    // width.
    QVERIFY(dialog->width() > 180);
    QCOMPARE(dialog->height(), 150);
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OK"));
    QCOMPARE(ok->x(), dialog->width() / 2 - 75 / 2);
    QCOMPARE(bar(dialog.get())->width(), dialog->width() - 16);
}

void AnimatedMessageDialogTest::yesNoButtons() {
    MainWindow main;
    std::unique_ptr<TAnimatedMessageDialog> dialog(makeDialog(main, QStringLiteral("Otázka?"), 2));
    auto* yes = dialog->findChild<QPushButton*>(QStringLiteral("Yes"));
    auto* no = dialog->findChild<QPushButton*>(QStringLiteral("No"));
    QVERIFY(yes && no);
    QCOMPARE(yes->text(), QStringLiteral("Ano"));
    QCOMPARE(no->text(), QStringLiteral("Ne"));
    // The pair sits left of centre: Yes at 90 - 75 - 8 = 7, and No 10 px after Yes's right edge,
    // at 7 + 85 = 92.
    QCOMPARE(yes->x(), 180 / 2 - 75 - 8);
    QCOMPARE(no->x(), yes->x() + 75 + 10);
    // No is the default button, so a bare Enter answers No.
    QVERIFY(no->isDefault());
    QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("OK")));
}

void AnimatedMessageDialogTest::enterAnswers_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    // Button sets 2 and 5 both give the Yes/No pair. Enter presses the default No, and the
    // expected code is 7.
    QTest::newRow("Ano/Ne, Enter") << 2 << int(Qt::Key_Return) << 7;
    QTest::newRow("Ano/Ne, keypad Enter") << 5 << int(Qt::Key_Enter) << 7;
    QTest::newRow("OK, Enter") << 1 << int(Qt::Key_Return) << 1;
    // A button value of 0 still yields the single OK button, which answers 1.
    QTest::newRow("OK alone for 0 too") << 0 << int(Qt::Key_Return) << 1;
}

void AnimatedMessageDialogTest::enterAnswers() {
    QFETCH(int, buttons);
    QFETCH(int, key);
    QFETCH(int, result);
    MainWindow main;
    std::unique_ptr<TAnimatedMessageDialog> dialog(makeDialog(main, QStringLiteral("Otázka?"), buttons));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // open() shows the dialog modally without blocking, so the key click below runs and `finished`
    // fires synchronously.
    dialog->open();
    // Qt::Key_Enter needs KeypadModifier to arrive as the keypad key; Key_Return is sent bare.
    QTest::keyClick(dialog.get(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), result);
}

void AnimatedMessageDialogTest::closeButtonCancels() {
    MainWindow main;
    std::unique_ptr<TAnimatedMessageDialog> dialog(makeDialog(main, QStringLiteral("Text"), 2));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    dialog->open();
    // Closing the window, rather than pressing a button, finishes with 2.
    dialog->close();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), 2);
}

void AnimatedMessageDialogTest::barColours_data() {
    QTest::addColumn<QColor>("argument");
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QColor>("end");
    const QColor grey(224, 224, 224);
    // Red, green and blue fade from grey. Green passed as (0,128,0) ends at full (0,255,0).
    QTest::newRow("red") << QColor(255, 0, 0) << grey << QColor(255, 0, 0);
    QTest::newRow("green") << QColor(0, 128, 0) << grey << QColor(0, 255, 0);
    QTest::newRow("blue") << QColor(0, 0, 255) << grey << QColor(0, 0, 255);
    // Black, and any colour that is not a preset, such as pure lime, fades from white to black.
    QTest::newRow("black") << QColor(0, 0, 0) << QColor(255, 255, 255) << QColor(0, 0, 0);
    QTest::newRow("lime is no preset") << QColor(0, 255, 0) << QColor(255, 255, 255) << QColor(0, 0, 0);
}

void AnimatedMessageDialogTest::barColours() {
    QFETCH(QColor, argument);
    QFETCH(QColor, start);
    QFETCH(QColor, end);
    // barColours is static, so no dialog is needed.
    const auto [barStart, barEnd] = TAnimatedMessageDialog::barColours(argument);
    QCOMPARE(barStart, start);
    QCOMPARE(barEnd, end);
}

void AnimatedMessageDialogTest::barGrowsAndStartsAgain() {
    MainWindow main;
    std::unique_ptr<TAnimatedMessageDialog> dialog(
        makeDialog(main, QStringLiteral("Krátký text"), 1, QColor(0, 0, 255)));
    auto* image = static_cast<TBarImage*>(bar(dialog.get()));
    // The canvas is held by reference, so later ticks show through it. Its width is the bar's 164:
    // a black one-pixel frame around a white interior.
    const QImage& canvas = image->canvas();
    const int width = canvas.width(); // 164
    QCOMPARE(canvas.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(canvas.pixelColor(width - 1, 4), QColor(Qt::black));
    QCOMPARE(canvas.pixelColor(1, 2), QColor(Qt::white));

    // Each tick paints the column at the current position over rows 1 to 3, then moves on. The
    // first tick paints column 1 and leaves the position at 2.
    dialog->tick();
    QCOMPARE(dialog->barPosition(), 2);
    // column x: round(x * (end - start) / (w - 2)) + start for each channel
    const auto expected = [width](int x) {
        // The blue preset fades from grey 224 toward (0,0,255) over width - 2 columns. For x = 1
        // and width 164: red and green are round(-224 / 162) + 224 = 223, and blue is round(31 /
        // 162) + 224 = 224.
        return QColor(int(std::lround(x * (0 - 224.0) / (width - 2))) + 224,
                      int(std::lround(x * (0 - 224.0) / (width - 2))) + 224,
                      int(std::lround(x * (255 - 224.0) / (width - 2))) + 224);
    };
    QCOMPARE(canvas.pixelColor(1, 1), expected(1));
    QCOMPARE(canvas.pixelColor(1, 3), expected(1));
    QCOMPARE(canvas.pixelColor(1, 4), QColor(Qt::black)); // the frame's last row stays

    // This runs width - 5 more ticks, painting columns 2 to width - 4. The position ends at width
    // - 3.
    for (int x = 2; x < width - 3; ++x)
        dialog->tick();
    QCOMPARE(dialog->barPosition(), width - 3);
    QCOMPARE(canvas.pixelColor(width - 4, 2), expected(width - 4));
    // Once the position reaches width - 3, a tick paints nothing. It refills the interior white,
    // keeps the frame and restarts at 1.
    dialog->tick(); // the bar is full: wiped and started again
    QCOMPARE(dialog->barPosition(), 1);
    for (int x = 1; x <= width - 2; ++x)
        QCOMPARE(canvas.pixelColor(x, 2), QColor(Qt::white));
    QCOMPARE(canvas.pixelColor(0, 2), QColor(Qt::black));
}

void AnimatedMessageDialogTest::closesItselfWhenConverterFound() {
    MainWindow main;
    std::unique_ptr<TAnimatedMessageDialog> dialog(makeDialog(main, QStringLiteral("Žádný převodník"), 1));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    dialog->open();
    // While the label still reads "---", a tick leaves the dialog open.
    dialog->tick();
    QCOMPARE(finished.count(), 0);
    main.name->setText(QStringLiteral("KX_USBLNK"));
    // With a name in the label, the next tick finishes the dialog with 2 and hides it.
    dialog->tick();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), 2);
    QVERIFY(!dialog->isVisible());
}

void AnimatedMessageDialogTest::functionReturnsTwoWhenClosedByItself() {
    MainWindow main;
    // AnimatedMessageDialog blocks in the dialog's own loop. The zero-delay timer therefore sets
    // the name while that loop runs, and the dialog's own ticking closes it, so the call returns
    // 2.
    QTimer::singleShot(0, main.name, [&main] { main.name->setText(QStringLiteral("KX_USBLNK")); });
    QCOMPARE(int(AnimatedMessageDialog(&main.window, QStringLiteral("Text"), QStringLiteral("Varování"),
                                       BoxKind::Warning, 1, QColor(255, 0, 0), 10, false, false)),
             2);
}

void AnimatedMessageDialogTest::answeredDialogAnswersNoMore() {
    // The start-up notice is deleted later: a converter found before then must not answer again.
    MainWindow main;
    auto* dialog = makeDialog(main, QStringLiteral("Žádný převodník"), 1, QColor(255, 0, 0), true);
    // With WA_DeleteOnClose, answering deletes the dialog later. The QPointer turns null when that
    // deletion happens.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TAnimatedMessageDialog> alive(dialog);
    QSignalSpy finished(dialog, &QDialog::finished);
    dialog->show();
    QVERIFY(dialog->flashing());
    // Answering with OK finishes with 1 and stops the flashing. The tick below, which sees a
    // converter, must not emit `finished` a second time.
    dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    QVERIFY(!dialog->flashing());

    main.name->setText(QStringLiteral("KX_USBLNK"));
    dialog->tick();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), 1);
    // The deletion is deferred, so QTRY waits for the event loop to carry it out.
    QTRY_VERIFY(!alive);
}

void AnimatedMessageDialogTest::flashesOnlyWhenAsked() {
    MainWindow main;
    std::unique_ptr<TAnimatedMessageDialog> quiet(makeDialog(main, QStringLiteral("Text"), 1));
    QVERIFY(!quiet->flashing());
    std::unique_ptr<TAnimatedMessageDialog> flashing(
        makeDialog(main, QStringLiteral("Text"), 1, Qt::red, true));
    QVERIFY(flashing->flashing());
}

QTEST_MAIN(AnimatedMessageDialogTest)
#include "animatedmessagedialog_qtest.moc"
