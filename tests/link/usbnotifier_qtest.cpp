#include "link/TUsbClass.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kolvex;

namespace {

// A device list of our own in place of /sys/bus/usb/devices (and of /sys/class/tty), and no udev
// daemon.
TUsbClass::Options pollOnly(const QString& devices, const QString& controlDir, const QString& ttys = {}) {
    TUsbClass::Options options;
    options.udevControlPath = controlDir + QStringLiteral("/control");
    options.usbDevicesDir = devices;
    options.ttyDir = ttys.isEmpty() ? controlDir + QStringLiteral("/no-tty") : ttys;
    options.useNetlink = false;
    return options;
}

} // namespace

class UsbNotifierTest : public QObject {
    Q_OBJECT

private slots:
    void pollReportsChanges();
    void pollSeesTheSerialNodeComeAndGo();
    void noDeviceListNoSource();
    void withoutDaemonNeverUdev();
};

void UsbNotifierTest::pollReportsChanges() {
    QTemporaryDir sysfs;
    QTemporaryDir run;
    QDir devices(sysfs.path());
    QVERIFY(devices.mkdir("usb1"));
    TUsbClass notifier(pollOnly(sysfs.path(), run.path()));
    QCOMPARE(notifier.source(), TUsbClass::Source::Poll);
    QVERIFY(notifier.polling());
    QSignalSpy arrivals(&notifier, &TUsbClass::OnArrival);
    QSignalSpy removals(&notifier, &TUsbClass::OnRemoval);

    notifier.pollNow(); // nothing changed since the start
    QCOMPARE(arrivals.count(), 0);
    QCOMPARE(removals.count(), 0);

    // a device comes with its interfaces: one arrival
    QVERIFY(devices.mkdir("1-1"));
    QVERIFY(devices.mkdir("1-1:1.0"));
    notifier.pollNow();
    QCOMPARE(arrivals.count(), 1);
    QCOMPARE(removals.count(), 0);

    QVERIFY(devices.rmdir("1-1:1.0"));
    QVERIFY(devices.rmdir("1-1"));
    notifier.pollNow();
    QCOMPARE(arrivals.count(), 1);
    QCOMPARE(removals.count(), 1);

    // one leaves while another comes between two looks: both are told
    QVERIFY(devices.mkdir("1-2"));
    QVERIFY(devices.rmdir("usb1"));
    notifier.pollNow();
    QCOMPARE(arrivals.count(), 2);
    QCOMPARE(removals.count(), 2);
}

void UsbNotifierTest::pollSeesTheSerialNodeComeAndGo() {
    // The look falls between the converter's arrival and its driver's binding: the serial node
    // that follows must still be told, or the converter would never be searched for again.
    QTemporaryDir sysfs;
    QTemporaryDir ttyFolder;
    QTemporaryDir run;
    QDir devices(sysfs.path());
    QDir ttys(ttyFolder.path());
    QVERIFY(ttys.mkdir("ttyS0"));
    TUsbClass notifier(pollOnly(sysfs.path(), run.path(), ttyFolder.path()));
    QSignalSpy arrivals(&notifier, &TUsbClass::OnArrival);
    QSignalSpy removals(&notifier, &TUsbClass::OnRemoval);

    QVERIFY(devices.mkdir("1-1"));
    notifier.pollNow();
    QCOMPARE(arrivals.count(), 1);
    QVERIFY(ttys.mkdir("ttyUSB0"));
    notifier.pollNow();
    QCOMPARE(arrivals.count(), 2);
    QVERIFY(ttys.mkdir("ttyS1")); // no USB serial node
    notifier.pollNow();
    QCOMPARE(arrivals.count(), 2);

    QVERIFY(ttys.rmdir("ttyUSB0"));
    notifier.pollNow();
    QCOMPARE(removals.count(), 1);
}

void UsbNotifierTest::noDeviceListNoSource() {
    QTemporaryDir run;
    TUsbClass notifier(pollOnly(run.path() + QStringLiteral("/missing"), run.path()));
    QCOMPARE(notifier.source(), TUsbClass::Source::None);
    QVERIFY(!notifier.polling());
    QSignalSpy arrivals(&notifier, &TUsbClass::OnArrival);
    notifier.pollNow();
    QCOMPARE(arrivals.count(), 0);
}

void UsbNotifierTest::withoutDaemonNeverUdev() {
    // A udev monitor opens without a daemon and stays silent: the notifier must not rely on it.
    QTemporaryDir sysfs;
    QTemporaryDir run;
    TUsbClass::Options options = pollOnly(sysfs.path(), run.path());
    options.useNetlink = true;
    TUsbClass notifier(options);
    QVERIFY(notifier.source() == TUsbClass::Source::Kernel || notifier.source() == TUsbClass::Source::Poll);
    QVERIFY(notifier.polling());
}

QTEST_GUILESS_MAIN(UsbNotifierTest)
#include "usbnotifier_qtest.moc"
