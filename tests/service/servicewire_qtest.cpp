// The command line sends what the pages send: the same table and the same image give the same bytes
// on the wire, frame by frame and block by block.
#include "app/ui/CommButtons.h"
#include "app/ui/EepromGrid.h"
#include "app/ui/PageFactories.h"
#include "cli/Cli.h"
#include "service/ui/FirmwarePage.h"
#include "service/ui/ServicePage.h"
#include "support/SyncOperationHost.h"

#include <QAbstractButton>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sstream>

using namespace kolvex;
using kolvex::test::SyncOperationHost;

namespace {

// Reverses the trace's escaping: \r and \n become control bytes, \x takes the next two hex digits,
// and any other escaped character stands for itself, so "A\x41\r" becomes "AA" followed by a
// carriage return.
std::string unescape(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is copied as it is.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            bytes += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == 'r') {
            bytes += '\r';
        } else if (next == 'n') {
            bytes += '\n';
        } else if (next == 'x') {
            // std::stoi throws if the two characters after x are not hex; the i += 2 skips them.
            bytes += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            bytes += next;
        }
    }
    return bytes;
}

// The pieces the command line sent, from its --trace; the closing "END" is its own.
std::vector<std::string> cliSent(std::vector<std::string> args) {
    // With --trace the run writes each sent piece to its error stream on a line containing " ms >
    // ", which the loop below picks out, skipping those six characters.
    args.push_back("--trace");
    VirtualClock clock;
    std::ostringstream out, err;
    const int status = runKolvex(args, out, err, &clock);
    // A failed run only warns; the comparison against the page's pieces then fails anyway.
    if (status != 0) qWarning("kolvex exited %d: %s", status, err.str().c_str());
    std::vector<std::string> sent;
    std::istringstream lines(err.str());
    for (std::string line; std::getline(lines, line);)
        if (const auto at = line.find(" ms > "); at != std::string::npos)
            sent.push_back(unescape(line.substr(at + 6)));
    // Only an exact "END\r" as the last piece is dropped, because the page's own trace has no such
    // closing piece.
    if (!sent.empty() && sent.back() == "END\r") sent.pop_back();
    return sent;
}

// On a failed open, QVERIFY returns from this helper and marks the test failed, and nothing is
// written.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class ServiceWireTest final : public QObject {
    Q_OBJECT
private slots:
    void eepromWriteSendsThePagesFrames();
    void firmwareUploadSendsThePagesBlocks();
};

void ServiceWireTest::eepromWriteSendsThePagesFrames() {
    // For every generation, a module with EEPROM bytes 1 to 47 set to a*7 (byte 47: 329 wraps to
    // 73) is dumped to a file whose extension carries the generation's suffix.
    for (Generation generation : allGenerations) {
        QTemporaryDir dir;
        const std::string hw(hardwareVersion(generation));
        const std::string fw = generation == Generation::V30   ? "5.1"
                               : generation == Generation::V40 ? "2.5"
                                                               : "1.2";
        VirtualModule source(hw, fw);
        for (int a = 1; a < 48; ++a)
            source.eeprom()[a] = static_cast<std::uint8_t>(a * 7);
        const QString file = dir.filePath(
            QStringLiteral("a.e%1").arg(QString::fromStdString(std::string(nameSuffix(generation)))));
        const std::string dump = source.dumpText();
        writeFile(file, QByteArray(dump.data(), static_cast<qsizetype>(dump.size())));

        SyncOperationHost host(hw, fw);
        // The vector is held by shared_ptr so that the trace lambda, which is copied into the rig,
        // fills the same vector the test reads.
        auto sent = std::make_shared<std::vector<std::string>>();
        host.rig.trace = [sent](TraceDirection direction, Clock::Duration, std::string_view bytes) {
            if (direction == TraceDirection::Sent) sent->emplace_back(bytes);
        };
        // The page is set up as the window would set it up: grid prepared, comm buttons set and
        // then enabled, and the file chooser returning the dump.
        std::unique_ptr<QWidget> widget(createServicePage(generation, host, nullptr));
        auto* page = qobject_cast<ServicePage*>(widget.get());
        setupEepromGrid(widget->findChild<QTableWidget*>());
        setInitialCommButtons(widget.get());
        kolvex::SetCommButtonsEnabled(widget.get(), true);
        page->setFileChooser([&file](bool, const QString&, const QString&) { return file; });
        page->btnOpenEEPFileClick();
        page->btnServiceWriteClick();
        // The page's write must end with the single result code 6 before its frames are compared.
        QCOMPARE(host.resultCodes, std::vector<std::uint8_t>{6});

        // The command line writes the same dump to a demo module of the same hardware and firmware
        // versions, and its pieces must equal the page's one for one.
        const std::vector<std::string> cli =
            cliSent({"eeprom", "write", file.toStdString(), "--demo=" + hw + "/" + fw});
        QVERIFY(!sent->empty());
        QCOMPARE(cli, *sent);
    }
}

// A 1000-byte patterned image with its tag at byte 100 rounds up to eight 128-byte blocks, the
// last padded by 24 bytes.
void ServiceWireTest::firmwareUploadSendsThePagesBlocks() {
    QTemporaryDir dir;
    const QString file = dir.filePath("fw.bin");
    QByteArray image(1000, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 13);
    image.replace(100, 10, "HW4.0FW2.7");
    writeFile(file, image);

    SyncOperationHost host;
    auto sent = std::make_shared<std::vector<std::string>>();
    host.rig.trace = [sent](TraceDirection direction, Clock::Duration, std::string_view bytes) {
        if (direction == TraceDirection::Sent) sent->emplace_back(bytes);
    };
    std::unique_ptr<QWidget> widget(createFirmwarePage(host, nullptr));
    auto* page = qobject_cast<FirmwarePage*>(widget.get());
    page->setFileChooser([&file](const QString&, const QString&) { return file; });
    page->btnOpenFwClick();
    // The page asks for confirmation, which the queued answer gives, while the command line gets
    // --yes instead.
    host.prompter().answers.push_back(true);
    page->btnWriteFwClick();
    QCOMPARE(host.resultCodes, std::vector<std::uint8_t>{7});

    const std::vector<std::string> cli =
        cliSent({"firmware", "upload", file.toStdString(), "--yes", "--demo"});
    // Comparing counts first reports a missing or extra piece plainly before the full comparison.
    QCOMPARE(cli.size(), sent->size());
    QCOMPARE(cli, *sent);
    // Eight blocks of 128 bytes (the last padded), each with the two bytes after it.
    QCOMPARE(std::count_if(sent->begin(), sent->end(),
                           [](const std::string& piece) { return piece.size() == 128; }),
             std::ptrdiff_t{8});
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(ServiceWireTest)
#include "servicewire_qtest.moc"
