#include "app/ui/MainForm.h"
#include "link/ResultMessages.h"
#include "support/WindowRig.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>

using namespace kolvex;

class FaultWindowTest : public QObject {
    Q_OBJECT

private slots:
    void demoModeShowsTheActiveFaults();
    void theUnplugFaultPullsTheConverterAsTheSwitchWould();
    void aFailedWriteRestoresTheButtonsAndLeavesTheSettings_data();
    void aFailedWriteRestoresTheButtonsAndLeavesTheSettings();
};

void FaultWindowTest::demoModeShowsTheActiveFaults() {
    test::WindowRig rig;
    rig.window->setDemoFaults({"silent", "unplug@500"});
    QVERIFY(rig.start());
    auto* label = rig.window->statusBar()->findChild<QLabel*>("demoFaultsLabel");
    QVERIFY(label);
    QVERIFY(label->text().contains("silent, unplug@500"));
    // A hint shown meanwhile does not hide it: it is a permanent part of the bar.
    rig.window->statusBar()->showMessage("hint");
    QVERIFY(label->isVisible());

    test::WindowRig plain;
    plain.window->setDemoFaults({});
    QVERIFY(!plain.window->findChild<QLabel*>("demoFaultsLabel"));
}

void FaultWindowTest::theUnplugFaultPullsTheConverterAsTheSwitchWould() {
    test::WindowRig rig;
    rig.window->setDemoConverter(rig.converter.get());
    QVERIFY(rig.start());
    QCOMPARE(rig.text("ftName40"), QStringLiteral("KX_USBLNK"));
    rig.window->scheduleDemoUnplug(20);
    auto* plug = rig.find<QAbstractButton>("demoConverterSwitch");
    QTRY_VERIFY(!plug->isChecked());
    QVERIFY(!rig.converter->plugged());
    // The removal is reported: the search runs again and finds nothing.
    QVERIFY(rig.waitFinished(2));
    QVERIFY(rig.text("ftName40") != QStringLiteral("KX_USBLNK"));
    QVERIFY(!rig.enabled("btnREADCFG40"));
}

void FaultWindowTest::aFailedWriteRestoresTheButtonsAndLeavesTheSettings_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("code");
    QTest::newRow("none: the write is confirmed and saved") << "" << 2;
    QTest::newRow("silent") << "silent" << 20;
    QTest::newRow("unplugged after the identification") << "unplug" << 23;
    QTest::newRow("late") << "late" << 23;
}

void FaultWindowTest::aFailedWriteRestoresTheButtonsAndLeavesTheSettings() {
    QFETCH(QString, fault);
    QFETCH(int, code);
    test::WindowRig rig;
    QVERIFY(rig.start());
    const QStringList before = QDir(rig.ownSettings.path()).entryList(QDir::Files);
    if (fault == "silent") rig.module->faults().silent = true;
    if (fault == "late") rig.module->faults().answerDelayMs = 600;
    if (fault == "unplug") rig.converter->unplugAt(rig.clock.now() + std::chrono::milliseconds(700));
    const QStringList buttons{"btnAutodetekce40", "btnREADCFG40", "btnWRTCFG40", "btnREADDATA40",
                              "btnWRTDATA40"};
    for (const QString& button : buttons)
        QVERIFY(rig.enabled(button));

    QVERIFY(rig.press("btnWRTCFG40"));
    QVERIFY(!rig.boxes.texts().empty());
    QCOMPARE(rig.boxes.texts().back(), resultMessage(static_cast<std::uint8_t>(code), Generation::V40).text);
    for (const QString& button : buttons)
        QVERIFY2(rig.enabled(button), qPrintable(button));
    QVERIFY(!rig.converter->isOpen());
    // The settings file is saved only from a confirmed write.
    const QStringList after = QDir(rig.ownSettings.path()).entryList(QDir::Files);
    if (code == 2)
        QVERIFY(after != before);
    else
        QCOMPARE(after, before);
}

QTEST_MAIN(FaultWindowTest)
#include "faultwindow_qtest.moc"
