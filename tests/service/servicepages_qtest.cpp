// The "Servis" pages and the v4.0 "Firmware" page over the virtual module, found by objectName.
#include "app/ui/CommButtons.h"
#include "app/ui/EepromGrid.h"
#include "app/ui/PageFactories.h"
#include "link/ResultMessages.h"
#include "service/EepromDumpFile.h"
#include "service/FirmwareImage.h"
#include "service/ServiceOperations.h"
#include "service/ui/FirmwarePage.h"
#include "service/ui/ServicePage.h"
#include "settings/SettingsFile.h"
#include "support/SyncOperationHost.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

using namespace kolvex;
using kolvex::test::SyncOperationHost;

namespace {

// Same per-generation firmware as in the operation tests, so each page's virtual module reports a
// version it accepts.
std::string firmwareFor(Generation generation) {
    return generation == Generation::V30 ? "5.1" : generation == Generation::V40 ? "2.5" : "1.2";
}

// Widget objectNames end in this per-generation suffix; every child lookup below relies on it.
QString suffix(Generation generation) {
    const std::string_view s = nameSuffix(generation);
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// A "Servis" page as the window builds it (the window sets up the table), over a virtual module.
struct ServiceRig {
    // Builds the page through the window's factory, then sets the grid and comm buttons as the
    // window leaves them once a converter is found, so buttons start in their enabled state.
    explicit ServiceRig(Generation g = Generation::V40)
        : generation(g)
        , host(std::string(hardwareVersion(g)), firmwareFor(g)) {
        widget.reset(createServicePage(g, host, nullptr));
        page = qobject_cast<ServicePage*>(widget.get());
        // As the window leaves them after finding a converter.
        setupEepromGrid(grid());
        setInitialCommButtons(widget.get());
        kolvex::SetCommButtonsEnabled(widget.get(), true);
        // The stub records every filter it is shown and returns chosen; an empty chosen stands for
        // a cancelled dialog.
        page->setFileChooser([this](bool, const QString& filter, const QString&) {
            filters << filter;
            return chosen;
        });
    }

    // Returns nullptr if no grid carries this generation's suffix.
    QTableWidget* grid() const { return widget->findChild<QTableWidget*>("StringGrid" + suffix(generation)); }
    QAbstractButton* button(const char* stem) const {
        return widget->findChild<QAbstractButton*>(stem + suffix(generation));
    }
    QString cell(int address) const {
        // Cells without an item read as an empty string, e.g. address 0, which a read never fills.
        const QTableWidgetItem* item = grid()->item(EepromTable::row(address), EepromTable::column(address));
        return item ? item->text() : QString();
    }
    // Sets the cursor on the address, then sends the keys through the grid so the page's own key
    // handling fills the cell.
    void type(int address, const QString& keys) const {
        grid()->setCurrentCell(EepromTable::row(address), EepromTable::column(address));
        QTest::keyClicks(grid(), keys);
    }
    std::vector<std::string> frames() const { return host.rig.module->receivedFrames(); }
    std::vector<std::string> boxTexts() const { return host.rig.prompter.texts(); }

    Generation generation;
    SyncOperationHost host;
    std::unique_ptr<QWidget> widget;
    ServicePage* page = nullptr;
    QString chosen;
    QStringList filters;
};

std::string resultText(std::uint8_t code) {
    return resultMessage(code, Generation::V40).text;
}

// Filled with 0x33, with "HW4.0FW" plus the version written at offset 20 when the file is at least
// 40 bytes long.
QByteArray firmwareFile(int size, const char* version = "2.7") {
    QByteArray bytes(size, '\x33');
    const QByteArray signature = QByteArray("HW4.0FW") + version;
    if (size >= 40) bytes.replace(20, signature.size(), signature);
    return bytes;
}

// QFile closes when it goes out of scope, so the content is on disk before the page opens the
// file.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Holds the operation until the test runs it, as the link thread would hold it while it runs.
class DeferredHost final : public OperationHost {
public:
    // Holds one operation at a time and refuses a second while one is held.
    bool startModuleOperation(Work work, Apply apply) override {
        if (work_) return false;
        work_ = std::move(work);
        apply_ = std::move(apply);
        return true;
    }
    bool operationRunning() const override { return static_cast<bool>(work_); }
    Prompter& boxes() override { return rig.prompter; }
    std::optional<Generation> selectedGeneration() const override { return Generation::V40; }
    bool converterKnown() const override { return true; }
    void setModuleInCommMode(bool inCommMode) override { commMode = inCommMode; }

    ModuleOperationOutcome runHeld() {
        OperationContext context = rig.context();
        // work_ is cleared before apply runs, so the page already sees no running operation while
        // it applies the outcome.
        const ModuleOperationOutcome outcome = work_(context);
        work_ = {};
        if (apply_) apply_(outcome);
        return outcome;
    }

    kolvex::test::VirtualRig rig;
    // Starts true, so the test can see the page switch comm mode off.
    bool commMode = true;

private:
    Work work_;
    Apply apply_;
};

} // namespace

class ServicePagesTest final : public QObject {
    Q_OBJECT
private slots:
    // The dialogs remember their folders in the settings files: kept out of the build's folder.
    void initTestCase() { qputenv(settingsFolderVariable, settings_.path().toLocal8Bit()); }
    void tableStartsEmptyAndDisabledWithItsHeadings();
    void keysFillTheCurrentCellAndLeaveTheCursor();
    void writeWithoutDataDoesNothing();
    void serviceReadFillsTheTableAndAsksAboutADamagedMarker();
    void serviceWriteRefusesAHalfTypedByteThenSendsTheFrame();
    void serviceWriteIsAnsweredAndJudgedAlikeOnEveryGeneration();
    void dumpFilesOpenAndSave();
    void dumpFilesOfWrongSizeChangeNothing();
    void dumpSaveAsksBeforeReplacingAnEarlierDump();

    void firmwareFileIsCheckedOnOpening();
    void firmwareUploadAsksFirstAndFollowsTheBlocks();
    void closingMidUploadAsksAndBreaksTheTransferOff();

private:
    QTemporaryDir settings_;
};

void ServicePagesTest::tableStartsEmptyAndDisabledWithItsHeadings() {
    // The grid is 17 × 17: row 0 and column 0 hold headings, and the grid stays disabled until it
    // has data.
    for (Generation generation : allGenerations) {
        ServiceRig rig(generation);
        QTableWidget* grid = rig.grid();
        QVERIFY(grid);
        QVERIFY(!grid->isEnabled());
        QCOMPARE(grid->rowCount(), 17);
        QCOMPARE(grid->columnCount(), 17);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("00"));
        QCOMPARE(grid->item(0, 16)->text(), QStringLiteral("0F"));
        QCOMPARE(grid->item(16, 0)->text(), QStringLiteral("F0"));
        for (const char* stem : {"btnServiceRead", "btnServiceWrite", "btnOpenEEPFile", "btnSaveEEPFile"})
            QVERIFY2(rig.button(stem), stem);
        QCOMPARE(rig.button("btnServiceRead")->toolTip(), QStringLiteral("Vyčtení dat z EEPROM."));
        QCOMPARE(rig.button("btnServiceWrite")->toolTip(), QStringLiteral("Uložení dat do EEPROM."));
    }
}

void ServicePagesTest::keysFillTheCurrentCellAndLeaveTheCursor() {
    ServiceRig rig;
    // A read first, to fill the grid and enable it.
    rig.button("btnServiceRead")->click();
    QVERIFY(rig.grid()->isEnabled());
    const int address = 0x35;
    struct Step {
        const char* keys;
        const char* cell;
    };
    // "g", "-" and " " leave the cell unchanged. "Z1" ignores the Z and appends 1 to "0", giving
    // "01".
    const Step steps[] = {{"ff", "FF"}, {"3", "3"}, {"c", "3C"}, {"g", "3C"}, {"-", "3C"},
                          {"A", "A"},   {" ", "A"}, {"9", "A9"}, {"0", "0"},  {"Z1", "01"}};
    for (const Step& step : steps) {
        rig.type(address, QString::fromLatin1(step.keys));
        QCOMPARE(rig.cell(address), QString::fromLatin1(step.cell));
        QCOMPARE(rig.grid()->currentRow(), EepromTable::row(address)); // typing never moves the cursor
        QCOMPARE(rig.grid()->currentColumn(), EepromTable::column(address));
    }
    // Headings are not cells.
    rig.grid()->setCurrentCell(0, 3);
    // (0, 3) is a heading, so its "02" survives the key.
    QTest::keyClicks(rig.grid(), "7");
    QCOMPARE(rig.grid()->item(0, 3)->text(), QStringLiteral("02"));
    // The arrow keys still move between cells.
    rig.grid()->setCurrentCell(2, 2);
    QTest::keyClick(rig.grid(), Qt::Key_Right);
    QCOMPARE(rig.grid()->currentColumn(), 3);
}

void ServicePagesTest::writeWithoutDataDoesNothing() {
    ServiceRig rig;
    // Clicked before any read or open: nothing is sent, asked or reported.
    rig.page->btnServiceWriteClick();
    QVERIFY(rig.frames().empty());
    QVERIFY(rig.boxTexts().empty());
    QVERIFY(rig.host.resultCodes.empty());
}

void ServicePagesTest::serviceReadFillsTheTableAndAsksAboutADamagedMarker() {
    for (const bool repair : {true, false}) {
        ServiceRig rig(Generation::V50);
        // 0x12 at address 46 breaks the marker; address 100 gets a value of its own to show the
        // table filled.
        rig.host.module().eeprom()[46] = 0x12;
        rig.host.module().eeprom()[100] = 0xC4;
        rig.host.prompter().answers.push_back(repair);
        rig.button("btnServiceRead")->click();
        QCOMPARE(rig.host.resultCodes, std::vector<std::uint8_t>{static_cast<std::uint8_t>(repair ? 9 : 5)});
        QVERIFY(rig.grid()->isEnabled());
        QCOMPARE(rig.cell(0), QString()); // never transferred
        QCOMPARE(rig.cell(100), QStringLiteral("C4"));
        QCOMPARE(rig.cell(46), repair ? QStringLiteral("5A") : QStringLiteral("12"));
        QCOMPARE(rig.cell(47), QStringLiteral("3F"));
        const auto texts = rig.boxTexts();
        // Two boxes: the marker question, then the read's result message.
        QCOMPARE(texts.size(), std::size_t{2});
        QCOMPARE(texts[0], std::string(markerDamagedQuestion));
        QCOMPARE(texts[1], resultMessage(repair ? 9 : 5, Generation::V50).text);
    }
}

void ServicePagesTest::serviceWriteRefusesAHalfTypedByteThenSendsTheFrame() {
    ServiceRig rig;
    rig.button("btnServiceRead")->click();
    // A single digit at address 30; the cursor is then moved away to show where the refusal puts
    // it back.
    rig.type(30, "7");
    rig.grid()->setCurrentCell(10, 10);
    rig.page->btnServiceWriteClick();
    const auto frames = rig.frames();
    // The refusal comes before any request: no "WRITE" frame reaches the module.
    QVERIFY(std::find(frames.begin(), frames.end(), "WRITE") == frames.end());
    QCOMPARE(rig.boxTexts().back(), serviceWriteFrame(rig.page->table(), Generation::V40).refusal);
    QCOMPARE(rig.grid()->currentRow(), EepromTable::row(30)); // the cell to mend
    QCOMPARE(rig.grid()->currentColumn(), EepromTable::column(30));

    // "E" completes "7E", which reaches the module as the byte 0x7E.
    rig.type(30, "E");
    rig.type(200, "4"); // beyond 47: never sent, so never judged
    rig.page->btnServiceWriteClick();
    QCOMPARE(rig.host.resultCodes.back(), std::uint8_t{6});
    QCOMPARE(rig.boxTexts().back(), resultText(6));
    QCOMPARE(rig.host.module().eeprom()[30], 0x7E);
    QCOMPARE(rig.frames().back() + "\r", serviceWriteFrame(rig.page->table(), Generation::V40).frame);
}

void ServicePagesTest::serviceWriteIsAnsweredAndJudgedAlikeOnEveryGeneration() {
    for (Generation generation : allGenerations) {
        ServiceRig rig(generation);
        rig.button("btnServiceRead")->click();
        rig.type(3, "5C");
        rig.page->btnServiceWriteClick();
        QCOMPARE(rig.host.resultCodes.back(), std::uint8_t{6});
        QCOMPARE(rig.boxTexts().back(), resultMessage(6, generation).text);
        QCOMPARE(rig.host.module().eeprom()[3], 0x5C);
    }
}

void ServicePagesTest::dumpFilesOpenAndSave() {
    QTemporaryDir dir;
    ServiceRig v30(Generation::V30);
    v30.button("btnServiceRead")->click();
    v30.type(255, "AB");
    // No extension given: the V30 page saves as "modul.e30" and offers only its own filter.
    v30.chosen = dir.filePath("modul");
    v30.page->btnSaveEEPFileClick();
    QCOMPARE(v30.filters, QStringList{"EEPROM data (*.e30)"});
    QFile saved(dir.filePath("modul.e30"));
    QCOMPARE(saved.size(), qint64{768});

    // Opened on the v4.0 page: the table and its buttons come alive.
    ServiceRig v40;
    QVERIFY(!v40.button("btnServiceWrite")->isEnabled());
    v40.chosen = saved.fileName();
    v40.page->btnOpenEEPFileClick();
    QVERIFY(v40.boxTexts().empty());
    QVERIFY(v40.grid()->isEnabled());
    QVERIFY(v40.button("btnServiceWrite")->isEnabled());
    QVERIFY(v40.button("btnSaveEEPFile")->isEnabled());
    // The dump carries no generation, so a v3.0 save opens unchanged on the v4.0 page.
    QCOMPARE(v40.page->table(), v30.page->table());
    QCOMPARE(v40.cell(255), QStringLiteral("AB"));

    // A cancelled dialog: nothing happens. A vanished file or one that cannot be read is named as such.
    ServiceRig other;
    other.chosen = QString();
    other.page->btnOpenEEPFileClick();
    QVERIFY(other.boxTexts().empty());
    // A named pipe: it exists but is not a regular file, so it gets the "cannot be read" message
    // instead of "not found".
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("fifo.e40")).constData(), 0600) == 0);
    const std::vector<std::pair<QString, std::string>> refused{
        {dir.filePath("gone.e40"), "\" nebyl nenalezen !!!"},
        {dir.filePath("fifo.e40"), "\" nelze přečíst !!!\rnení obyčejný soubor"},
    };
    for (const auto& [name, says] : refused) {
        other.chosen = name;
        other.page->btnOpenEEPFileClick();
        QCOMPARE(other.boxTexts().back(), "Otevíraný soubor \"" + name.toStdString() + says);
        QVERIFY(!other.grid()->isEnabled());
    }

    // A save that fails says so, and where and why on a second line.
    v40.chosen = dir.filePath("missing/modul");
    v40.page->btnSaveEEPFileClick();
    // The message names the path with the extension already added.
    QCOMPARE(v40.boxTexts().back(), "Soubor se nepodařilo uložit !!!\r" +
                                        dir.filePath("missing/modul.e40").toStdString() +
                                        ": jeho složka neexistuje");
}

void ServicePagesTest::dumpFilesOfWrongSizeChangeNothing() {
    QTemporaryDir dir;
    for (const int size : {0, 1, 2, 767}) {
        ServiceRig rig;
        rig.chosen = dir.filePath(QStringLiteral("dump %1.e40").arg(size));
        // Files of 0x02 bytes only; sizes under 3 hold no whole record.
        writeFile(rig.chosen, QByteArray(size, '\x02'));
        rig.page->btnOpenEEPFileClick();
        QCOMPARE(rig.boxTexts().size(), std::size_t{1});
        const QString text = QString::fromStdString(rig.boxTexts()[0]);
        QVERIFY(text.startsWith("Otevíraný soubor \"" + rig.chosen + "\""));
        // Not even one record: the message of an empty file.
        QCOMPARE(text.endsWith(QStringLiteral("\" neobsahuje žádná data !!!")), size < 3);
        QVERIFY(!rig.grid()->isEnabled());
        QVERIFY(!rig.button("btnSaveEEPFile")->isEnabled());
        QCOMPARE(rig.cell(1), QString());
    }
    // A longer file gives its first 256 records.
    for (const int size : {769, 771}) {
        ServiceRig rig;
        rig.chosen = dir.filePath(QStringLiteral("dump %1.e40").arg(size));
        QByteArray content;
        for (int a = 0; a < 257; ++a)
            content += QByteArray("\x02") + QByteArray::number(a % 256 + 256, 16).right(2).toUpper();
        writeFile(rig.chosen, content.left(size));
        rig.page->btnOpenEEPFileClick();
        QVERIFY(rig.boxTexts().empty());
        QVERIFY(rig.grid()->isEnabled());
        QCOMPARE(rig.cell(0), QStringLiteral("00"));
        QCOMPARE(rig.cell(255), QStringLiteral("FF"));
    }
}

void ServicePagesTest::dumpSaveAsksBeforeReplacingAnEarlierDump() {
    QTemporaryDir dir;
    ServiceRig rig;
    rig.button("btnServiceRead")->click();
    // The read's own result box is dropped, so every later box comes from the saves.
    rig.host.rig.prompter.boxes.clear(); // the read's result
    const QString path = dir.filePath("zaloha.e40");
    const auto contents = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    rig.chosen = dir.filePath("zaloha"); // the extension completes it
    rig.page->btnSaveEEPFileClick();
    QVERIFY(rig.boxTexts().empty()); // nothing there yet
    const QByteArray earlier = contents();
    QCOMPARE(earlier.size(), 768);

    rig.type(5, "AB");
    // No leaves the earlier 768 bytes in place, and the question is a warning box.
    rig.host.rig.prompter.answers = {false};
    rig.page->btnSaveEEPFileClick();
    const std::string question =
        "Soubor \"" + path.toStdString() + "\" již existuje,\r\rskutečně jej chcete přepsat ?";
    QCOMPARE(rig.boxTexts(), std::vector<std::string>{question});
    QCOMPARE(rig.host.rig.prompter.boxes.back().kind, BoxKind::Warning);
    QCOMPARE(contents(), earlier); // No keeps the earlier dump

    rig.host.rig.prompter.answers = {true};
    rig.page->btnSaveEEPFileClick();
    // Only the two overwrite questions: a successful save adds no box.
    QCOMPARE(rig.boxTexts().size(), std::size_t{2});
    // Record 5 starts at byte 5 × 3 = 15.
    QCOMPARE(contents().mid(5 * 3, 3), QByteArray("\x02"
                                                  "AB"));
}

void ServicePagesTest::firmwareFileIsCheckedOnOpening() {
    QTemporaryDir dir;
    SyncOperationHost host;
    std::unique_ptr<QWidget> widget(createFirmwarePage(host, nullptr));
    auto* page = qobject_cast<FirmwarePage*>(widget.get());
    QString chosen;
    // Only the firmware filter returns the chosen path; any other filter looks like a cancelled
    // dialog.
    page->setFileChooser([&chosen](const QString& filter, const QString&) {
        return filter == QStringLiteral("FW file (*.bin)") ? chosen : QString();
    });
    auto label = [&](const char* name) { return widget->findChild<QLabel*>(name)->text(); };
    auto* write = widget->findChild<QAbstractButton*>("btnWriteFw");
    QVERIFY(!write->isEnabled());
    QCOMPARE(label("lblFileFwVersion"), QStringLiteral("---"));

    chosen = dir.filePath("good.bin");
    writeFile(chosen, firmwareFile(300));
    page->btnOpenFwClick();
    QCOMPARE(label("lblFileFwVersion"), QStringLiteral("2.7"));
    QCOMPARE(label("lblFileSize"), QStringLiteral("300 b"));
    QCOMPARE(label("lblPrenesenoDat"), QStringLiteral("0 b"));
    QVERIFY(write->isEnabled());

    // An empty file and 500 bytes with no signature at offset 20 are both refused, and the page is
    // reset to nothing loaded.
    for (const QByteArray& bad : {QByteArray(), QByteArray(500, 'H')}) {
        chosen = dir.filePath("bad.bin");
        writeFile(chosen, bad);
        page->btnOpenFwClick();
        QCOMPARE(host.prompter().texts().back(), std::string(invalidFirmwareText));
        QCOMPARE(label("lblFileFwVersion"), QStringLiteral("---"));
        QCOMPARE(label("lblFileSize"), QStringLiteral("0 b"));
        QVERIFY(!write->isEnabled());
    }
    chosen = dir.path(); // a folder
    page->btnOpenFwClick();
    // The folder makes a third box, after the two invalid files.
    QCOMPARE(host.prompter().texts().size(), std::size_t{3});

    // Nothing loaded: the upload refuses before asking anything.
    page->btnWriteFwClick();
    QCOMPARE(host.prompter().texts().back(), std::string(noFirmwareText));
    QVERIFY(host.module().receivedFrames().empty());
}

void ServicePagesTest::firmwareUploadAsksFirstAndFollowsTheBlocks() {
    QTemporaryDir dir;
    SyncOperationHost host;
    std::unique_ptr<QWidget> widget(createFirmwarePage(host, nullptr));
    auto* page = qobject_cast<FirmwarePage*>(widget.get());
    const QString path = dir.filePath("fw.bin");
    writeFile(path, firmwareFile(300));
    page->setFileChooser([&path](const QString&, const QString&) { return path; });
    page->btnOpenFwClick();

    const int opens = host.rig.converter->openCount();
    // No must happen before any link work: the converter is never opened and no result is
    // reported.
    host.prompter().answers.push_back(false);
    page->btnWriteFwClick();
    QCOMPARE(host.prompter().boxes.back().text, std::string(firmwareWarningText));
    QCOMPARE(host.prompter().boxes.back().kind, BoxKind::Warning);
    QCOMPARE(host.rig.converter->openCount(), opens); // No touches nothing
    QVERIFY(host.resultCodes.empty());

    host.prompter().answers.push_back(true);
    page->btnWriteFwClick();
    QCOMPARE(host.resultCodes, std::vector<std::uint8_t>{7});
    QCOMPARE(host.prompter().texts().back(), resultText(7));
    // Progress arrives as queued events, so they are delivered before the gauge is read.
    QCoreApplication::processEvents(); // the progress comes from the link thread
    auto* gauge = widget->findChild<QProgressBar*>("ggPrubeh");
    QCOMPARE(gauge->maximum(), 300);
    QCOMPARE(gauge->value(), 300);
    QCOMPARE(widget->findChild<QLabel*>("lblPrenesenoDat")->text(), QStringLiteral("300 b"));
    QCOMPARE(host.module().fwVersion(), std::string("2.7"));
    QVERIFY(!page->uploading());
}

void ServicePagesTest::closingMidUploadAsksAndBreaksTheTransferOff() {
    QTemporaryDir dir;
    DeferredHost host;
    QWidget window;
    auto* page = qobject_cast<FirmwarePage*>(createFirmwarePage(host, &window));
    const QString path = dir.filePath("fw.bin");
    writeFile(path, firmwareFile(2000));
    page->setFileChooser([&path](const QString&, const QString&) { return path; });
    page->btnOpenFwClick();
    window.show();

    // Answers, in order: Yes to the upload warning, No to the first close question, Yes to the
    // second.
    host.rig.prompter.answers = {true, false, true};
    page->btnWriteFwClick();
    QVERIFY(page->uploading());
    QVERIFY(!window.close()); // asked, answered No: the window stays
    QCOMPARE(host.rig.prompter.boxes.back().text, std::string(closeDuringUploadQuestion));
    QVERIFY(window.isVisible());
    QVERIFY(window.close()); // Yes: the window may go, the transfer breaks off at the next block
    const std::size_t boxes = host.rig.prompter.boxes.size();

    // The held upload runs only now, after the window agreed to close. It stops without a result
    // box, leaves no image in the module, closes the converter and leaves comm mode.
    const ModuleOperationOutcome outcome = host.runHeld();
    QVERIFY(!outcome.showResult);
    QVERIFY(!host.rig.module->firmwareComplete());
    QVERIFY(host.rig.module->firmwareImage().empty());
    QVERIFY(!host.rig.converter->isOpen());
    QVERIFY(!host.commMode);
    QVERIFY(!page->uploading());
    window.show();
    // With no upload running, closing asks nothing, so the box count is unchanged.
    QVERIFY(window.close()); // no upload, no question
    QCOMPARE(host.rig.prompter.boxes.size(), boxes);
}

QTEST_MAIN(ServicePagesTest)
#include "servicepages_qtest.moc"
