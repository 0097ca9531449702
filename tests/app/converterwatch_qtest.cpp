#include "app/ConverterWatch.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace kolvex;

namespace {

constexpr int settleMs = 40;

// A watch beside an operation the test starts and ends.
struct Rig {
    explicit Rig(int settle = settleMs)
        : watch(settle, [this] { return running; }) {}
    // The startup flag of every search that became due, in order.
    std::vector<bool> due() const {
        std::vector<bool> flags;
        for (const QList<QVariant>& call : spy)
            flags.push_back(call.first().toBool());
        return flags;
    }
    bool running = false;
    ConverterWatch watch;
    QSignalSpy spy{&watch, &ConverterWatch::searchDue};
};

} // namespace

class ConverterWatchTest : public QObject {
    Q_OBJECT
private slots:
    void burstOfEventsRunsOneSearchAfterSettling();
    void everyEventRestartsTheSettling();
    void searchWantedDuringAnOperationRunsOnceWhenItEnds();
    void removalIsNoticedAtOnce();
    void stopDropsTheSettling();
};

void ConverterWatchTest::burstOfEventsRunsOneSearchAfterSettling() {
    Rig rig;
    rig.watch.arrival();
    rig.watch.removal();
    rig.watch.arrival();
    QVERIFY(rig.spy.isEmpty()); // none before the events have settled
    QTRY_COMPARE(rig.spy.count(), 1);
    QTest::qWait(3 * settleMs);
    QCOMPARE(rig.due(), std::vector<bool>{false});

    // idle: a search asked for is due at once
    rig.watch.searchWanted(true);
    QCOMPARE(rig.due(), (std::vector<bool>{false, true}));
}

void ConverterWatchTest::everyEventRestartsTheSettling() {
    Rig rig(60000);
    auto* settle = rig.watch.findChild<QTimer*>(QStringLiteral("usbSettleTimer"));
    QVERIFY(settle);
    rig.watch.arrival();
    QVERIFY(settle->isActive());
    QTest::qWait(50);
    const int left = settle->remainingTime();
    rig.watch.removal();
    QVERIFY(settle->remainingTime() > left); // waits from the last event
    QVERIFY(rig.spy.isEmpty());
}

void ConverterWatchTest::searchWantedDuringAnOperationRunsOnceWhenItEnds() {
    Rig rig;
    rig.running = true;
    rig.watch.searchWanted(false);
    rig.watch.arrival();
    QTest::qWait(3 * settleMs); // the settled events want one more
    rig.watch.searchWanted(true);
    rig.watch.searchWanted(false);
    QVERIFY(rig.spy.isEmpty()); // the converter is never opened twice
    QVERIFY(rig.watch.searchQueued());

    rig.running = false;
    rig.watch.operationEnded();
    // one search, the start-up one, since a start-up search was among those held back
    QCOMPARE(rig.due(), std::vector<bool>{true});
    QVERIFY(!rig.watch.searchQueued());
    rig.watch.operationEnded(); // that search has ended: nothing was wanted meanwhile
    QCOMPARE(rig.spy.count(), 1);

    rig.running = true;
    rig.watch.searchWanted(false);
    rig.running = false;
    rig.watch.operationEnded();
    QCOMPARE(rig.due(), (std::vector<bool>{true, false})); // the start-up flag went with its search
}

void ConverterWatchTest::removalIsNoticedAtOnce() {
    Rig rig(60000);
    rig.running = true;
    const unsigned before = rig.watch.removals().count();
    rig.watch.arrival();
    QCOMPARE(rig.watch.removals().count(), before);
    // the running operation must not wait for the settling
    rig.watch.removal();
    QCOMPARE(rig.watch.removals().count(), before + 1);
    rig.watch.removal();
    QCOMPARE(rig.watch.removals().count(), before + 2);
    QVERIFY(rig.spy.isEmpty());
}

void ConverterWatchTest::stopDropsTheSettling() {
    Rig rig;
    rig.watch.arrival();
    rig.watch.stop();
    QTest::qWait(3 * settleMs);
    QVERIFY(rig.spy.isEmpty());
    QVERIFY(!rig.watch.notifier());
}

QTEST_GUILESS_MAIN(ConverterWatchTest)
#include "converterwatch_qtest.moc"
