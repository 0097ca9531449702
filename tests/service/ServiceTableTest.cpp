// The service table's key rules and write frame, and the EEPROM dump files.
#include "link/Protocol.h"
#include "service/EepromDumpFile.h"
#include "service/EepromTable.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

using namespace kolvex;
using test::slurp;

namespace {

// Sets every cell to the same text, including texts a write would refuse.
EepromTable filled(const std::string& text) {
    EepromTable table;
    for (int a = 0; a < EepromTable::size; ++a)
        table.setCell(a, text);
    return table;
}

// Binary mode avoids newline translation. The temporary stream is closed at the end of the
// statement, so the file is complete before it is loaded.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(EepromTable, KeysFillACellTwoHexDigitsAtATime) {
    struct Case {
        std::string cell;
        char key;
        std::optional<std::string> after;
    };
    // A full cell, or one after a key such as "A9", restarts with the new digit. A single digit
    // gets a second one appended, in upper case: "3" + 'c' → "3C". A key that is not a hex digit
    // gives nullopt, leaving the cell as it was.
    const Case cases[] = {
        {"FF", '3', "3"},          {"3", 'c', "3C"},         {"3C", 'g', std::nullopt},
        {"3C", '-', std::nullopt}, {"", 'a', "A"},           {"A", '9', "A9"},
        {"A9", 'F', "F"},          {"7", ' ', std::nullopt}, {"7", 'G', std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cellAfterKey(c.cell, c.key), c.after) << c.cell << " + " << c.key;
}

TEST(EepromTable, WriteFrameCarriesAddresses1To47Only) {
    EepromTable table = filled("00");
    const ServiceFrame zeros = serviceWriteFrame(table, Generation::V40);
    ASSERT_TRUE(zeros.ok());
    // 6 header characters + 47 bytes × 2 + 2 CRC characters + "\r" = 103.
    EXPECT_EQ(zeros.frame.size(), 103u);
    // The first byte follows the generation (04 on V40, 03 on V30), then start address 01 and
    // count 0x2F = 47.
    EXPECT_EQ(zeros.frame.substr(0, 6), "04012F");
    EXPECT_EQ(zeros.frame.substr(6, 94), std::string(94, '0'));
    // The CRC covers the raw bytes, not their hex text: 3 header bytes plus 47 data bytes, 50 in
    // all.
    std::vector<std::uint8_t> crcData{0x04, 0x01, 0x2F};
    crcData.resize(50, 0);
    EXPECT_EQ(zeros.frame.substr(100), hexPair(Crc8(crcData)) + "\r");

    // Address 0 and 48 onwards are never sent, whatever they hold.
    table.setCell(0, "AB");
    table.setCell(48, "CD");
    // An invalid text beyond address 47 is not judged, because it is never sent.
    table.setCell(255, "x");
    EXPECT_EQ(serviceWriteFrame(table, Generation::V40).frame, zeros.frame);

    table.setCell(1, "a5"); // lower case from a file goes out as the byte it means
    table.setCell(47, "3F");
    const ServiceFrame changed = serviceWriteFrame(table, Generation::V30);
    ASSERT_TRUE(changed.ok());
    EXPECT_EQ(changed.frame.substr(0, 8), "03012FA5");
    // Address 47's two characters sit at 6 + 46 × 2 = 98.
    EXPECT_EQ(changed.frame.substr(98, 2), "3F");
}

TEST(EepromTable, WriteRefusesACellThatHoldsNoWholeByteAndNamesItsAddress) {
    // One digit, empty, a non-hex digit, two NUL bytes and a leading space are each refused. The
    // refusal names the address in hex, e.g. 46 as "adrese 2E ".
    for (const auto& [address, text] : std::vector<std::pair<int, std::string>>{
             {46, "5"}, {1, ""}, {16, "G0"}, {47, std::string("\0\0", 2)}, {30, " 1"}}) {
        EepromTable table = filled("00");
        table.setCell(address, text);
        const ServiceFrame frame = serviceWriteFrame(table, Generation::V40);
        EXPECT_FALSE(frame.ok()) << address;
        EXPECT_EQ(frame.badAddress, address);
        EXPECT_TRUE(frame.frame.empty());
        EXPECT_NE(frame.refusal.find("adrese " + hexPair(static_cast<unsigned>(address)) + " "),
                  std::string::npos)
            << frame.refusal;
    }
}

TEST(EepromTable, MarkerIsReferenceAndReferenceLess27ModuloByte) {
    EepromTable table = filled("00");
    EXPECT_FALSE(table.markerIntact(0x5A));
    table.repairMarker(0x5A);
    EXPECT_EQ(table.cell(46), "5A");
    EXPECT_EQ(table.cell(47), "3F");
    EXPECT_TRUE(table.markerIntact(0x5A));
    // 0x10 − 27 = −11, which wraps to 245 = 0xF5.
    table.repairMarker(0x10); // below 27 the complement wraps
    EXPECT_EQ(table.cell(47), "F5");
    EXPECT_TRUE(table.markerIntact(0x10));
    table.setCell(47, "f5"); // the check compares texts as shown
    EXPECT_FALSE(table.markerIntact(0x10));
}

TEST(EepromTable, FillFromImageLeavesCellsTheReplyDidNotReach) {
    EepromTable table = filled("??");
    // Image index equals address. Index 0 is never copied, and cells past the image's end keep
    // their text.
    table.fillFromImage({0, 0x01, 0xAB, 0xFF});
    EXPECT_EQ(table.cell(0), "??");
    EXPECT_EQ(table.cell(1), "01");
    EXPECT_EQ(table.cell(2), "AB");
    EXPECT_EQ(table.cell(3), "FF");
    EXPECT_EQ(table.cell(4), "??");
}

TEST(EepromDumpFile, NamesGetTheGenerationsExtensionUnlessTheyHoldIt) {
    EXPECT_EQ(dumpFileName("/tmp/modul", Generation::V40), "/tmp/modul.e40");
    // An extension anywhere in the name counts, even with ".zaloha" after it; another generation's
    // extension does not, so ".e40" is appended to "a.e30".
    EXPECT_EQ(dumpFileName("/tmp/a.e40.zaloha", Generation::V40), "/tmp/a.e40.zaloha");
    EXPECT_EQ(dumpFileName("/tmp/a.e30", Generation::V40), "/tmp/a.e30.e40");
    EXPECT_EQ(dumpFileName("/tmp/a", Generation::V50), "/tmp/a.e50");
    EXPECT_EQ(dumpFilter(Generation::V30), "EEPROM data (*.e30)");
}

TEST(EepromDumpFile, SavedFileIs768BytesAndLoadsBackEveryCell) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("modul.e40").toStdString();
    EepromTable table;
    // Cell a holds 255 − a, so cell 1 is "FE".
    for (int a = 0; a < EepromTable::size; ++a)
        table.setCell(a, hexPair(static_cast<unsigned>(255 - a)));
    table.setCell(0, "7"); // one character: count 1, a zero after it
    table.setCell(20, ""); // none: count 0, two zeros
    table.setCell(30, "zq");
    ASSERT_EQ(saveEepromDump(path, table), "");

    const std::string bytes = slurp(path);
    ASSERT_EQ(bytes.size(), 768u);
    // 256 records of 3 bytes. Cell 0 ("7") becomes count 1, '7', a zero; cell 1 becomes count 2,
    // "FE".
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x01"
                                              "7\0\x02"
                                              "FE",
                                              6));
    // Record 20 starts at 20 × 3 = 60: an empty cell gives count 0 and two zeros.
    EXPECT_EQ(bytes.substr(60, 3), std::string(3, '\0'));

    const DumpLoad load = loadEepromDump(path);
    ASSERT_TRUE(load.table) << load.error;
    EXPECT_EQ(*load.table, table);
    EXPECT_EQ(dumpContent(*load.table), bytes);
}

TEST(EepromDumpFile, ShortAndHugeFilesAreRefusedWholeLongerOnesGiveTheirFirst256Records) {
    QTemporaryDir dir;
    std::string full;
    // 258 records of 3 bytes = 774 bytes, enough to cut every loadable size from.
    for (int a = 0; a < 258; ++a)
        full += std::string("\x02") + hexPair(static_cast<unsigned>(a & 0xFF));
    struct Case {
        std::string name;
        std::size_t size;
        std::string expected; // empty: loaded
    };
    // Under 3 bytes, not even one record: the empty-file message. From 3 to 767 bytes, refused
    // with the byte count. From 768 to 774 bytes, the first 768 load. A 10 MiB file is refused
    // with its size.
    const Case cases[] = {
        {"empty.e40", 0, "\" neobsahuje žádná data !!!"},
        {"one.e40", 1, "\" neobsahuje žádná data !!!"},
        {"two.e40", 2, "\" neobsahuje žádná data !!!"},
        {"record.e40", 3, "\" má 3 bajtů"},
        {"short.e40", 767, "\" má 767 bajtů"},
        {"whole.e40", 768, ""},
        {"long.e40", 769, ""},
        {"longer.e40", 771, ""},
        {"trailer.e40", 774, ""},
        {"huge.e40", 10 * 1024 * 1024, "\" má 10485760 bajtů"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.filePath(QString::fromStdString(c.name)).toStdString();
        if (c.size <= full.size()) {
            writeBytes(path, full.substr(0, c.size));
        } else {
            writeBytes(path, "");
            // Sizes beyond the records are zero-filled by resize_file; only the huge case takes
            // this path.
            std::filesystem::resize_file(path, c.size);
        }
        const DumpLoad load = loadEepromDump(path);
        if (!c.expected.empty()) {
            EXPECT_FALSE(load.table) << c.name;
            // rfind at position 0 is a starts-with check on the message.
            EXPECT_EQ(load.error.rfind("Otevíraný soubor \"" + path + c.expected, 0), 0u) << load.error;
            continue;
        }
        ASSERT_TRUE(load.table) << c.name << ": " << load.error;
        EXPECT_EQ(dumpContent(*load.table), full.substr(0, 768)) << c.name;
    }
    // A folder cannot be read as a dump, and a missing file gives no table either.
    const DumpLoad folder = loadEepromDump(dir.path().toStdString());
    EXPECT_EQ(folder.error,
              "Otevíraný soubor \"" + dir.path().toStdString() + "\" nelze přečíst !!!\rje složka, ne soubor");
    EXPECT_FALSE(loadEepromDump(dir.filePath("none.e40").toStdString()).table);
}

TEST(EepromDumpFile, CellsAreTakenAsTheyAreAndCountsAboveTwoKeepTwo) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("odd.e50").toStdString();
    std::string bytes;
    for (int a = 0; a < 256; ++a)
        bytes += std::string("\x02"
                             "0A",
                             3);
    // Record 1 is bytes 3..5, record 2 bytes 6..8, record 3 bytes 9..11.
    bytes.replace(3, 3,
                  std::string("\x02"
                              "g!",
                              3));
    bytes.replace(6, 3,
                  std::string("\x09"
                              "12",
                              3));
    bytes.replace(9, 3,
                  std::string("\x01"
                              "4x",
                              3));
    writeBytes(path, bytes);
    const DumpLoad load = loadEepromDump(path);
    ASSERT_TRUE(load.table);
    // Count 2 keeps "g!" as it is. Count 9 is cut to the two characters "12". Count 1 keeps only
    // "4".
    EXPECT_EQ(load.table->cell(1), "g!");
    EXPECT_EQ(load.table->cell(2), "12");
    EXPECT_EQ(load.table->cell(3), "4");
    EXPECT_EQ(load.table->cell(255), "0A");
    // The write is where such cells are refused.
    EXPECT_EQ(serviceWriteFrame(*load.table, Generation::V50).badAddress, 1);
}

TEST(EepromDumpFile, AFailedSaveKeepsThePreviousFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("modul.e40").toStdString();
    ASSERT_EQ(saveEepromDump(path, filled("11")), "");
    const std::string before = slurp(path);

    // The new content cannot be put beside the old file: nothing of it may reach the old name.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const std::string inFolder = dir.filePath("sub").toStdString();
    // The message names the file and the reason on its second line.
    EXPECT_EQ(saveEepromDump(inFolder, filled("22")),
              "Soubor se nepodařilo uložit !!!\r" + inFolder + ": je složka, ne soubor");
    EXPECT_TRUE(std::filesystem::is_directory(inFolder));
    EXPECT_EQ(saveEepromDump(dir.filePath("missing/modul.e40").toStdString(), filled("22")),
              "Soubor se nepodařilo uložit !!!\r" + dir.filePath("missing/modul.e40").toStdString() +
                  ": jeho složka neexistuje");

    // Root ignores folder permissions, so the read-only case is only checked for other users.
    if (getuid() != 0) {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // 34 bytes is the UTF-8 length of the message line including its "\r" (ř and ž take two
        // bytes each); the reason after the path is not compared.
        EXPECT_EQ(saveEepromDump(path, filled("33")).substr(0, 34 + path.size()),
                  "Soubor se nepodařilo uložit !!!\r" + path);
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // A write that stops halfway (a full disk, here a file size limit): the old file stays whole.
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // 100 bytes is less than the 768 a dump needs, so the write stops partway.
    const rlimit small{100, limit.rlim_max};
    // Ignoring SIGXFSZ turns the oversize write into an error instead of killing the test process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = saveEepromDump(path, filled("44"));
    // The limit and the signal handler are restored before any expectation is checked, so a
    // failing check cannot leave them in place.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(error.substr(0, 34 + path.size()), "Soubor se nepodařilo uložit !!!\r" + path);
    EXPECT_EQ(slurp(path), before);
    // Only the dump itself may remain among the folder's files: no partly written copy is left
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"modul.e40"}); // no leftovers
}
