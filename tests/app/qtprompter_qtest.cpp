/*
 * Tests that QtPrompter hands each box from a non-UI thread to the wrapped Prompter on the thread
 * running the event loop, returning that prompter's answer to the waiting caller. A call made on
 * the UI thread itself reaches the wrapped prompter without any event processing. After cancel, a
 * blocked caller gets false and later calls return without showing anything. ThreadNotingPrompter
 * is the wrapped prompter: it records each box's text and thread, so the tests can check where and
 * whether boxes were shown.
 */
#include "app/ui/QtPrompter.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <future>
#include <thread>

using namespace kolvex;

namespace {

// Answers from a fixed reply and notes the thread each box was shown on.
class ThreadNotingPrompter final : public Prompter {
public:
    // Both kinds of box go through note, so texts and threads stay in step, one entry per box
    // shown.
    void showMessage(BoxKind, const std::string& text) override { note(text); }
    bool askYesNo(BoxKind, const std::string& text) override {
        note(text);
        return answer;
    }
    bool answer = true;
    std::vector<std::string> texts;
    std::vector<QThread*> threads;

private:
    void note(const std::string& text) {
        texts.push_back(text);
        threads.push_back(QThread::currentThread());
    }
};

} // namespace

class QtPrompterTest : public QObject {
    Q_OBJECT

private slots:
    void linkThreadBoxShowsOnUiThread_data();
    void linkThreadBoxShowsOnUiThread();
    void uiThreadCallGoesStraightThrough();
    void cancelReleasesWaitingCaller();
};

void QtPrompterTest::linkThreadBoxShowsOnUiThread_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("Ano") << true;
    QTest::newRow("Ne") << false;
}

void QtPrompterTest::linkThreadBoxShowsOnUiThread() {
    QFETCH(bool, answer);
    ThreadNotingPrompter boxes;
    boxes.answer = answer;
    QtPrompter prompter(boxes);
    // std::launch::async forces a separate thread. The lambda holds prompter by reference, so the
    // future must finish before this test returns.
    auto asked = std::async(std::launch::async, [&] {
        prompter.showMessage(BoxKind::Error, "first");
        return prompter.askYesNo(BoxKind::Confirmation, "second");
    });
    // The future is only polled, with a zero wait, while qWaitFor keeps processing events. Without
    // that, a box queued to this thread would never run and the worker would stay blocked.
    QVERIFY(QTest::qWaitFor(
        [&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    QCOMPARE(asked.get(), answer);
    QCOMPARE(boxes.texts, (std::vector<std::string>{"first", "second"}));
    // Every recorded thread must be the test's own thread, even though both calls were made from
    // the async worker.
    for (QThread* thread : boxes.threads)
        QCOMPARE(thread, QThread::currentThread());
}

void QtPrompterTest::uiThreadCallGoesStraightThrough() {
    ThreadNotingPrompter boxes;
    QtPrompter prompter(boxes);
    // No event processing happens here, so true (the default answer) can only come from a direct
    // call.
    QVERIFY(prompter.askYesNo(BoxKind::Confirmation, "here"));
    QCOMPARE(boxes.texts.size(), std::size_t(1));
}

void QtPrompterTest::cancelReleasesWaitingCaller() {
    ThreadNotingPrompter boxes;
    QtPrompter prompter(boxes);
    std::atomic<bool> returned{false};
    bool answer = true;
    std::thread link([&] {
        answer = prompter.askYesNo(BoxKind::Confirmation, "never shown");
        returned = true;
    });
    // The UI thread does not get round to the box before the window goes away.
    QThread::msleep(20);
    QVERIFY(!returned);
    // cancel must wake the blocked worker; otherwise join below would wait forever.
    prompter.cancel();
    link.join();
    QVERIFY(!answer);
    // Any box still queued would run here; texts staying empty shows cancel dropped it.
    QCoreApplication::processEvents();
    QVERIFY(boxes.texts.empty());
    // later calls from another thread return at once
    std::thread late([&] { prompter.showMessage(BoxKind::Error, "late"); });
    late.join();
    QCoreApplication::processEvents();
    QVERIFY(boxes.texts.empty());
}

QTEST_GUILESS_MAIN(QtPrompterTest)
#include "qtprompter_qtest.moc"
