// kolvex eeprom read|write and kolvex firmware info|upload against the virtual module.
#include "cli/Cli.h"
#include "emulator/DemoWorld.h"
#include "emulator/VirtualClock.h"
#include "emulator/VirtualModule.h"
#include "service/EepromDumpFile.h"
#include "service/FirmwareImage.h"
#include "support/CliRunner.h"
#include "support/FileBytes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

using namespace kolvex;
using test::CliRun;
using test::runCli;
using test::runCliEn;
using test::slurp;
namespace fs = std::filesystem;

namespace {

// Owns a temporary folder for one test. The folder and every file written into it are removed when
// the Files object is destroyed, so each test starts from an empty folder.
struct Files {
    QTemporaryDir dir;
    // Builds the full path of a name inside the folder without creating anything, so a test can
    // also name files that must not exist afterwards.
    std::string path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
    std::string write(const std::string& name, const std::string& content) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is returned. Binary mode keeps bytes such as \0 and \x1A exactly as
        // given.
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    }
};

// A dump whose cells are the module's factory state with one cell changed.
std::string dumpWith(const std::string& hw, const std::string& fw, int address, const char* cell) {
    VirtualModule module(hw, fw);
    std::string dump = module.dumpText();
    // Each record of the dump text is three bytes: a count byte, then two characters. The cell of
    // an address therefore starts at address * 3 + 1. For address 5, the characters at offsets 16
    // and 17 are replaced, for instance by "G1".
    dump.replace(static_cast<std::size_t>(address) * 3 + 1, 2, cell);
    return dump;
}

// Fills the image with 0x33 bytes and places "HW4.0FW" plus the version at offset at, cut off
// where the image ends. For example, firmware(100, "", 93) puts the seven signature bytes at
// offsets 93 to 99 and leaves no room for a version.
std::string firmware(std::size_t size, const std::string& version = "2.7", std::size_t at = 16) {
    std::string bytes(size, '\x33');
    const std::string signature = "HW4.0FW" + version;
    // Both the replaced length and the substring are limited to size - at. A signature longer than
    // the room left is cut short rather than making the image longer.
    bytes.replace(at, std::min(signature.size(), size - at), signature.substr(0, size - at));
    return bytes;
}

} // namespace

TEST(KolvexEeprom, ReadSavesTheDumpTheWriteSendsBackAndVerifies) {
    Files files;
    // Reads from a demo module with hardware 4.0 and firmware 2.5. The name "a" has no extension,
    // so the dump is saved as a.e40.
    const CliRun read = runCli({"eeprom", "read", "--out", files.path("a"), "--demo", "4.0/2.5"});
    ASSERT_EQ(read.status, 0) << read.err;
    // rfind with position 0 succeeds only at offset 0, so this checks that stdout starts with the
    // header row and the first row. Address 0 is blank, so its row has extra spaces before 01.
    EXPECT_EQ(read.out.rfind("   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n00    00 01 01", 0), 0u)
        << read.out;
    EXPECT_TRUE(read.has("EEPROM byla z RC Kolvex úspěšně vyčtena !")) << read.err;
    const std::string dump = slurp(files.path("a.e40"));
    // 768 bytes are 256 records of three bytes each.
    ASSERT_EQ(dump.size(), 768u);
    // Address 0 is never sent: its record holds no character, as the page saves it.
    EXPECT_EQ(dump.substr(0, 6), std::string("\0\0\0\x02"
                                             "00",
                                             6));

    // Address 3 changed in the file: written, read back, and kept in the module's state.
    std::string changed = dump;
    // Record 3 starts at offset 9. The count byte 2 followed by "5C" sets that cell to 0x5C.
    changed.replace(3 * 3, 3,
                    "\x02"
                    "5C");
    const std::string file = files.write("b.e40", changed);
    const std::string state = files.path("m.e40");
    // The state file does not exist before this run, and afterwards it holds the module's EEPROM.
    // --trace puts every line sent and received on stderr, where the checks below look for them.
    const CliRun write = runCli({"eeprom", "write", file, "--demo-state", state, "--verify", "--trace"});
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_TRUE(write.has("Data do EEPROM RC Kolvex byla úspěšně zapsána !"));
    EXPECT_TRUE(write.sent("WRITE\\r"));
    // The search for "> READ" starts where "> WRITE" was found, so the verifying read must come
    // after the write.
    EXPECT_NE(write.err.find("> READ", write.err.find("> WRITE")), std::string::npos) << write.err;
    // Loads the state left by the write into a fresh module, so the stored byte can be checked
    // directly instead of through the CLI.
    VirtualModule module;
    ASSERT_TRUE(module.loadDumpText(slurp(state)));
    EXPECT_EQ(module.eeprom()[3], 0x5C);

    // A second run on the same state shows the written cell. Address 0 is reported as an empty
    // string, not as "00".
    const CliRun again = runCli({"eeprom", "read", "--demo-state", state, "--json"});
    EXPECT_EQ(again.json()["cells"].toArray()[3].toString(), "5C") << again.out;
    EXPECT_EQ(again.json()["cells"].toArray()[0].toString(), "");
    EXPECT_EQ(again.json()["marker"].toString(), "intact");
    EXPECT_EQ(again.json()["resultCode"].toInt(), 5);
}

TEST(KolvexEeprom, OutIsCompletedAskedAboutAndRefusedAsThePresetsReadOut) {
    Files files;
    // Extensions are recognised without regard to case.
    EXPECT_EQ(runCli({"eeprom", "read", "--demo", "--out", files.path("A.E40")}).status, 0);
    EXPECT_TRUE(fs::exists(files.path("A.E40")));
    EXPECT_FALSE(fs::exists(files.path("A.E40.e40")));

    const std::string kept = files.write("k.e40", "kept");
    // "k" is completed to k.e40, which already exists. With no terminal and no --yes the overwrite
    // question cannot be asked, so the run ends with 66 and names the existing file.
    const CliRun unanswered = runCli({"eeprom", "read", "--demo", "--out", files.path("k")});
    EXPECT_EQ(unanswered.status, 66);
    EXPECT_TRUE(unanswered.has("\"" + kept + "\" již existuje")) << unanswered.err;
    std::istringstream no("\n");
    // A lone Enter on the terminal answers No. The run ends with 64 and the file keeps its four
    // bytes.
    const CliRun declined =
        runCliEn({"eeprom", "read", "--demo", "--out", files.path("k")}, {.terminal = &no});
    EXPECT_EQ(declined.status, 64);
    EXPECT_TRUE(declined.has("was left as it is; nothing was saved")) << declined.err;
    EXPECT_EQ(slurp(kept), "kept");
    // --yes answers the overwrite question, so the four-byte file is replaced by a full 768-byte
    // dump.
    EXPECT_EQ(runCli({"eeprom", "read", "--demo", "--yes", "--out", files.path("k")}).status, 0);
    EXPECT_EQ(slurp(kept).size(), 768u);

    struct Case {
        std::vector<std::string> args;
        std::string says;
        bool sent;
    };
    // The extension names a module generation, and whether it fits is only known after the module
    // has been read. Those cases therefore still send READ, but the file is never created. A
    // folder is refused before anything goes out. A trailing slash marks a folder even though
    // "sub" does not exist.
    const std::vector<Case> cases{
        {{"eeprom", "read", "--demo", "--yes", "--out", files.path("x.e30")},
         "is a v3.0 EEPROM dump name, the module is v4.0",
         true},
        {{"eeprom", "read", "--demo=5.0/1.2", "--yes", "--out", files.path("X.E40")},
         "is a v4.0 EEPROM dump name, the module is v5.0",
         true},
        {{"eeprom", "read", "--demo", "--out", files.dir.path().toStdString()}, "is a folder", false},
        {{"eeprom", "read", "--demo", "--out", files.path("sub") + "/"}, "is a folder", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--trace");
        const CliRun run = runCliEn(args);
        EXPECT_EQ(run.status, 64) << c.says;
        EXPECT_TRUE(run.has(c.says)) << run.err;
        EXPECT_EQ(run.sent("READ"), c.sent) << c.says;
    }
    EXPECT_FALSE(fs::exists(files.path("x.e30")));
    EXPECT_FALSE(fs::exists(files.path("X.E40")));
}

TEST(KolvexEeprom, ADamagedMarkerIsThePagesRepairQuestion) {
    Files files;
    VirtualModule module("4.0", "2.5");
    module.eeprom()[46] = 0x12;
    std::string state = files.write("m.e40", module.dumpText());
    // loadDumpText takes the marker reference from address 46: break the complement instead.
    VirtualModule broken("4.0", "2.5");
    // Setting address 47 to 0x00 breaks the complement. This state replaces the file written at
    // 149, so only the broken complement reaches the runs below.
    broken.eeprom()[47] = 0x00;
    state = files.write("m.e40", broken.dumpText());

    // Unanswered, the damage question ends the run with 66. The question goes to stderr, nothing
    // reaches stdout and no dump file is saved.
    const CliRun unanswered = runCli({"eeprom", "read", "--demo-state", state, "--out", files.path("u")});
    EXPECT_EQ(unanswered.status, 66);
    EXPECT_TRUE(unanswered.has("Zjištěno poškození datové oblasti v EEPROM !!! Opravit?"));
    EXPECT_TRUE(unanswered.out.empty());
    EXPECT_FALSE(fs::exists(files.path("u.e40")));

    std::istringstream no("n\n");
    // "n" declines the repair. The JSON still reports the marker as damaged, and no file is saved.
    const CliRun declined = runCli(
        {"eeprom", "read", "--demo-state", state, "--out", files.path("n"), "--json"}, {.terminal = &no});
    EXPECT_EQ(declined.status, 64);
    EXPECT_EQ(declined.json()["marker"].toString(), "damaged") << declined.out;
    EXPECT_TRUE(declined.json()["message"].toString().contains("nic nebylo uloženo")) << declined.out;
    EXPECT_FALSE(fs::exists(files.path("n.e40")));

    const CliRun repaired =
        runCli({"eeprom", "read", "--demo-state", state, "--out", files.path("r"), "--yes"});
    EXPECT_EQ(repaired.status, 0) << repaired.err;
    EXPECT_TRUE(repaired.has("Data v tabulce byla úspěšně opravena."));
    EXPECT_EQ(slurp(files.path("r.e40")).substr(47 * 3, 3), "\x02"
                                                            "3F");
    // Because --out was given, the note about a repaired table saved nowhere must not appear.
    EXPECT_FALSE(repaired.has("nebyla nikam uložena")) << repaired.err;
    // Without --out the repaired table went nowhere: the note says how to keep it and write it.
    const CliRun nowhere = runCliEn({"eeprom", "read", "--demo-state", state, "--yes"});
    EXPECT_EQ(nowhere.status, 0) << nowhere.err;
    EXPECT_TRUE(nowhere.has("the repaired table was not saved anywhere; save it with --out FILE and write it "
                            "to the module with eeprom write FILE"))
        << nowhere.err;
}

TEST(KolvexEeprom, FilesThePageRefusesAreRefusedBeforeAnythingIsSent) {
    Files files;
    const std::string good = VirtualModule("4.0", "2.5").dumpText();
    // A folder, a FIFO and a symlink to /dev/zero all carry the .e40 extension. They are refused
    // for what the path is, not for its name.
    fs::create_directory(files.path("folder.e40"));
    ASSERT_EQ(::mkfifo(files.path("fifo.e40").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", files.path("zero.e40"));
    const std::string huge = files.write("huge.e40", "");
    // resize_file extends the empty file with zeros to 10 MiB. The message must give that size in
    // full as 10485760 bytes.
    fs::resize_file(huge, 10 * 1024 * 1024);
    struct Case {
        std::string file;
        std::string says;
        bool ours = false; // our own text, pinned in English; the others are the page's, in Czech
    };
    // One- and two-byte files count as holding no data, just like an empty one. A file of 767
    // bytes, one byte short of 256 three-byte records, is instead reported by its size.
    const std::vector<Case> cases{
        {files.write("dump.bin", good), "an EEPROM dump's name ends in .e30, .e40 or .e50", true},
        {files.write("empty.e40", ""), "\" neobsahuje žádná data !!!"},
        {files.write("one.e40", good.substr(0, 1)), "\" neobsahuje žádná data !!!"},
        {files.write("two.e40", good.substr(0, 2)), "\" neobsahuje žádná data !!!"},
        {files.write("short.e40", good.substr(0, 767)), "\" má 767 bajtů"},
        {huge, "\" má 10485760 bajtů"},
        {files.path("folder.e40"), "is a folder", true},
        {files.path("fifo.e40"), "\" nelze přečíst !!!"},
        {files.path("zero.e40"), "\" nelze přečíst !!!"},
        {files.path("none.e40"), "\" nebyl nenalezen !!!"},
        {files.write("nonhex.e40", dumpWith("4.0", "2.5", 5, "G1")),
         "Buňka tabulky EEPROM na adrese 05 neobsahuje platný bajt"},
    };
    const std::string state = files.path("m.e40");
    for (const Case& c : cases) {
        const std::vector<std::string> args{"eeprom", "write", c.file, "--demo-state", state, "--trace"};
        // Only cases marked ours run in English; the page's messages are checked in Czech.
        const CliRun run = c.ours ? runCliEn(args) : runCli(args);
        EXPECT_EQ(run.status, 64) << c.file;
        EXPECT_TRUE(run.has(c.says)) << run.err;
        // Nothing may appear as sent in the trace. After the loop the state file must still not
        // exist, so no refused case wrote the demo state.
        EXPECT_FALSE(run.sent(":")) << c.file;
    }
    EXPECT_FALSE(fs::exists(state));

    // Longer files give their first 256 records; a cell beyond 47 is never sent, so never judged.
    for (const std::string& content : {good + "X", good + "XYZ", dumpWith("4.0", "2.5", 100, "zz")}) {
        const std::string file = files.write("long.E40", content);
        // Without --demo-state the plain demo module takes each write.
        EXPECT_EQ(runCli({"eeprom", "write", file, "--demo"}).status, 0) << content.size();
    }
}

TEST(KolvexEeprom, TheProgramsOwnDumpServesAsTheModuleState) {
    Files files;
    ASSERT_EQ(runCli({"eeprom", "read", "--out", files.path("a"), "--demo", "4.0/2.5"}).status, 0);
    const std::string dump = slurp(files.path("a.e40"));
    // Blank cells (address 0 and those beyond the READ), lower-case hex and a count byte of 3 are what
    // the page reads from a dump; the module state reads them alike.
    std::string lower = dump;
    lower.replace(3 * 3, 3,
                  "\x02"
                  "5c");
    std::string countThree = dump;
    // With a count byte of 3, the two characters that follow are still taken as the cell.
    countThree.replace(4 * 3, 3,
                       "\x03"
                       "7A");
    for (const std::string& content : {dump, lower, countThree}) {
        const std::string state = files.write("s.e40", content);
        const CliRun read = runCli({"eeprom", "read", "--demo-state", state, "--json"});
        ASSERT_EQ(read.status, 0) << read.out;
        // cell gives the two characters the unchanged dump holds for an address. That is the
        // expected value for every cell a variant did not alter.
        const auto cell = [&dump](int address) {
            return QString::fromStdString(dump.substr(address * 3 + 1, 2));
        };
        EXPECT_EQ(read.json()["cells"].toArray()[3].toString(), content == lower ? "5C" : cell(3));
        EXPECT_EQ(read.json()["cells"].toArray()[4].toString(), content == countThree ? "7A" : cell(4));
        EXPECT_EQ(read.json()["marker"].toString(), "intact");
        // Read only: the user's file stays as it was.
        EXPECT_EQ(slurp(state), content);
    }

    // A cell the module cannot hold is named by its record and what it holds; nothing runs.
    struct Case {
        int address;
        const char* record; // count byte and two characters
        std::string says;
    };
    // Record numbers count from 1, so address 5 is record 6 and address 200 (hex C8) is record
    // 201. With a count of 1 only one character is quoted. Bytes that are not printable are shown
    // escaped.
    const std::vector<Case> cases{
        {5, "\x02G1", "record 6 (address 05) holds \"G1\""},
        {200,
         "\x01"
         "7\0",
         "record 201 (address C8) holds \"7\""},
        {46, "\x02\x01\xFF", "record 47 (address 2E) holds \"\\x01\\xFF\""},
    };
    for (const Case& c : cases) {
        std::string content = dump;
        content.replace(static_cast<std::size_t>(c.address) * 3, 3, std::string(c.record, 3));
        const std::string state = files.write("bad.e40", content);
        // Loading the state is enough for identify. A bad cell stops it with 64 before anything is
        // sent, the message does not mention the file's 768 bytes, and the file stays as it was.
        const CliRun run = runCliEn({"identify", "--demo-state", state, "--trace"});
        EXPECT_EQ(run.status, 64) << c.says;
        EXPECT_TRUE(run.has(c.says)) << run.err;
        EXPECT_FALSE(run.has("768")) << run.err;
        EXPECT_FALSE(run.has("> :")) << run.err;
        EXPECT_EQ(slurp(state), content);
    }
}

TEST(KolvexEeprom, MissingAndUnreadableFilesAreNamedAsSuch) {
    Files files;
    ASSERT_EQ(::mkfifo(files.path("fifo.e40").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // A missing file and a file in a missing folder are both "not found". A FIFO cannot be read,
    // whether it is given to eeprom write or as --demo-state.
    const std::vector<Case> cases{
        {{"eeprom", "write", files.path("typo.e40")}, "typo.e40\" was not found !!!"},
        {{"eeprom", "write", files.path("nofolder/x.e40")}, "x.e40\" was not found !!!"},
        {{"eeprom", "write", files.path("fifo.e40")}, "fifo.e40\" cannot be read !!!\nis not a regular file"},
        {{"identify", "--demo-state", files.path("fifo.e40")}, "fifo.e40\" cannot be read !!!"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        // With --json the text comes in the message field. That text must never describe an
        // unreadable file as an empty one.
        const CliRun run = runCliEn(args);
        const QString message = run.json()["message"].toString();
        EXPECT_EQ(run.status, 64) << c.says;
        EXPECT_TRUE(message.contains(QString::fromStdString(c.says))) << message.toStdString();
        EXPECT_FALSE(message.contains("holds no data")) << message.toStdString();
    }
}

TEST(KolvexEeprom, WriteOutcomesOnTheModule) {
    Files files;
    // Each dump is its generation's factory state with address 2 set to "03", so each write
    // carries a cell that differs.
    const std::string v30 = files.write("a.e30", dumpWith("3.0", "5.1", 2, "03"));
    const std::string v40 = files.write("a.e40", dumpWith("4.0", "2.5", 2, "03"));
    const std::string v50 = files.write("a.e50", dumpWith("5.0", "1.2", 2, "03"));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
        bool written;
        bool ours = false; // our own text, pinned in English; the others are the system's, in Czech
    };
    const std::vector<Case> cases{
        {{"eeprom", "write", v30, "--demo=3.0/5.1"}, 0, "úspěšně zapsána", true},
        {{"eeprom", "write", v50, "--demo=5.0/1.2", "--verify"}, 0, "úspěšně zapsána", true},
        // Another generation's module: code 30, nothing sent after the identification.
        {{"eeprom", "write", v30, "--demo"}, 30, "ERROR#30", false},
        {{"eeprom", "write", v40, "--demo=5.0/1.2"}, 30, "Prosím, připojte HW verzi v4.0", false},
        // --verify where nothing can be read back: refused before the write.
        {{"eeprom", "write", v30, "--demo=3.0/4.9", "--verify"}, 64, "cannot be read back", false, true},
        {{"eeprom", "write", v30, "--demo=3.0/4.9"}, 0, "úspěšně zapsána", true},
        // The read-back fails: the write was confirmed, its code stays with it.
        {{"eeprom", "write", v40, "--demo-fault", "badsum", "--verify"},
         65,
         "reading it back failed with result code 21",
         true,
         true},
        {{"eeprom", "write", v40, "--demo-fault", "version-error"}, 30, "ERROR#30", true},
        {{"eeprom", "write", v40, "--demo-fault", "crc-error"}, 21, "ERROR#21", true},
        {{"eeprom", "write", v40, "--demo-fault", "silent"}, 20, "ERROR#20", false},
        // Each answer 600 ms late: the identification takes its first answer on the second try, and
        // "WRITE" is answered by the late rest: no "OK", so no frame.
        {{"eeprom", "write", v40, "--demo-fault", "late"}, 23, "ERROR#23", false},
        {{"eeprom", "write", v40, "--demo-fault", "garbage"}, 20, "ERROR#20", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // --trace records what was sent, which sent("0") inspects. --json supplies the result code
        // checked for status 65.
        args.insert(args.end(), {"--trace", "--json"});
        const CliRun run = c.ours ? runCliEn(args) : runCli(args);
        EXPECT_EQ(run.status, c.status) << c.says << run.err;
        EXPECT_TRUE(run.has(c.says)) << run.err;
        EXPECT_EQ(run.sent("0"), c.written) << c.says << run.err; // a write frame starts "03", "04", "05"
        // Only the badsum case ends with 65. Its JSON keeps result code 6, while the message names
        // code 21 from the read-back.
        if (c.status == 65) {
            EXPECT_EQ(run.json()["resultCode"].toInt(), 6) << run.out;
        }
    }
}

TEST(KolvexFirmware, InfoShowsWhatTheTabShowsOrItsMessage) {
    Files files;
    // 300 bytes make three 128-byte blocks: 128 + 128 + 44.
    const CliRun info = runCli({"firmware", "info", files.write("f.bin", firmware(300)), "--json"});
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.json()["version"].toString(), "2.7");
    EXPECT_EQ(info.json()["size"].toInt(), 300);
    EXPECT_EQ(info.json()["blocks"].toInt(), 3);
    // The same file in English and in Czech gives the same three lines, with the labels and units
    // translated.
    const CliRun text = runCliEn({"firmware", "info", files.path("f.bin")});
    EXPECT_EQ(text.out, "version: 2.7\nsize: 300 bytes\nblocks: 3\n");
    EXPECT_EQ(runCli({"firmware", "info", files.path("f.bin")}).out,
              "verze: 2.7\nvelikost: 300 bajtů\nbloky: 3\n");

    // Exactly one block; the signature at the very end takes its version from the padding.
    EXPECT_EQ(runCli({"firmware", "info", files.write("b.bin", firmware(128)), "--json"}).json()["blocks"],
              1);
    // With an empty version and the signature at offsets 93 to 99, the version is read from past
    // the file's 100 bytes. The expected 0x1A bytes show the image padded there.
    const CliRun end = runCliEn({"firmware", "info", files.write("e.bin", firmware(100, "", 93))});
    EXPECT_EQ(end.status, 0) << end.err;
    EXPECT_TRUE(end.out.find("version: \\x1A\\x1A\\x1A\n") == 0) << end.out;

    ASSERT_EQ(::mkfifo(files.path("fifo.bin").c_str(), 0600), 0);
    const std::string large = files.write("large.bin", firmware(40));
    // The expected message requires maximumSize + 1 to be 1048578 bytes, one more than the stated
    // capacity.
    fs::resize_file(large, FirmwareImage::maximumSize + 1);
    struct Case {
        std::string file;
        std::string why;
    };
    // A single "H" and 500 "H" bytes both lack the signature. A folder and a missing path each get
    // their own wording.
    const std::vector<Case> cases{
        {files.write("empty.bin", ""), "je prázdný"},
        {files.write("one.bin", "H"), "neobsahuje podpis HW4.0FW"},
        {files.write("none.bin", std::string(500, 'H')), "neobsahuje podpis HW4.0FW"},
        {large, "má 1048578 bajtů, víc než pojme paměť modulu pro obraz (1048577)"},
        {files.path("fifo.bin"), "není obyčejný soubor"},
        {files.dir.path().toStdString(), "je složka"},
        {files.path("missing.bin"), "neexistuje"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli({"firmware", "info", c.file});
        EXPECT_EQ(run.status, 64) << c.why;
        // Each message is the general invalid-firmware text, a newline, then the path and the
        // reason.
        EXPECT_TRUE(run.has(std::string(invalidFirmwareText) + "\n" + c.file + " " + c.why)) << run.err;
        // Each of these files must also stop an upload with 64 before anything is sent, even with
        // --yes.
        const CliRun upload = runCli({"firmware", "upload", c.file, "--demo", "--yes", "--trace"});
        EXPECT_EQ(upload.status, 64) << c.why;
        EXPECT_FALSE(upload.sent(":")) << c.why;
    }
}

TEST(KolvexFirmware, UploadAsksThenSendsTheBlocks) {
    Files files;
    const std::string image = firmware(700);
    const std::string file = files.write("f.bin", image);
    // The state path sets where the demo keeps its EEPROM. firmwareFileFor derives from it the
    // file that receives the uploaded image.
    const std::string state = files.path("m.e40");

    // Without a terminal and without --yes: nothing is opened.
    const CliRun unanswered = runCli({"firmware", "upload", file, "--demo-state", state, "--trace"});
    EXPECT_EQ(unanswered.status, 66);
    EXPECT_TRUE(unanswered.has("POZOR!!! Při neúspěšném přehrání firmware"));
    EXPECT_FALSE(unanswered.sent(":"));
    // Enter alone answers No, so nothing is opened or sent.
    std::istringstream no("\n");
    const CliRun declined = runCliEn({"firmware", "upload", file, "--demo", "--trace"}, {.terminal = &no});
    EXPECT_EQ(declined.status, 64);
    EXPECT_TRUE(declined.has("the warning was answered No; nothing was sent")) << declined.err;
    EXPECT_FALSE(declined.sent(":"));

    const CliRun uploaded = runCli({"firmware", "upload", file, "--yes", "--demo-state", state, "--trace"});
    ASSERT_EQ(uploaded.status, 0) << uploaded.err;
    EXPECT_TRUE(uploaded.has("Firmware v RC Kolvex v4.0 byl úspěšně přehrán !"));
    // A plain line every 10 % without a terminal; every block on the trace.
    EXPECT_TRUE(uploaded.has("nahrávání firmware: 18 %, 128 z 700 bajtů, blok 1 z 6\n")) << uploaded.err;
    EXPECT_TRUE(uploaded.has("nahrávání firmware: 100 %, 700 z 700 bajtů, blok 6 z 6\n"));
    // A block frame is traced as 0x01, the block number and its complement, followed by the data.
    // The complement is 0xFF - 1 = 0xFE for block 1 and 0xFF - 6 = 0xF9 for block 6. The data here
    // are the image's 0x33 bytes, shown as "3".
    EXPECT_TRUE(uploaded.sent("\\x01\\x01\\xFE33"));
    EXPECT_TRUE(uploaded.sent("\\x01\\x06\\xF9"));
    EXPECT_FALSE(uploaded.sent("END")); // the module restarts into its new firmware
    std::string padded = image;
    // The last block is filled with 0x1A up to 128 bytes, so 6 blocks store 768 bytes.
    padded.resize(768, '\x1A');
    EXPECT_EQ(slurp(firmwareFileFor(state)), padded);

    // With --json only the object, with what was sent.
    const CliRun json = runCli({"firmware", "upload", file, "--yes", "--demo", "--json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.json()["bytesSent"].toInt(), 700);
    EXPECT_EQ(json.json()["blocksSent"].toInt(), 6);
    EXPECT_EQ(json.json()["retries"].toInt(), 0);
    EXPECT_EQ(json.json()["resultCode"].toInt(), 7);
    // With --json, stderr carries no progress lines at all.
    EXPECT_EQ(json.err.find("nahrávání firmware:"), std::string::npos) << json.err;

    // On a terminal: one line redrawn, ending with the whole image.
    const CliRun bar = runCliEn({"firmware", "upload", file, "--yes", "--demo"}, {.errorIsTerminal = true});
    // The bar is 24 cells wide: 18 % of 24 is 4.3, drawn as 4 '#'. "\r" returns to the start of
    // the line, so each update overwrites the previous one.
    EXPECT_TRUE(bar.has("\r[########################] 700/700 b  100 %  block 6/6  0:00 left\n")) << bar.err;
    EXPECT_TRUE(bar.has("\r[####--------------------] 128/700 b  18 %  block 1/6  ")) << bar.err;
    const CliRun plainEn = runCliEn({"firmware", "upload", file, "--yes", "--demo"});
    EXPECT_TRUE(plainEn.has("firmware upload: 18 %, 128 of 700 bytes, block 1 of 6\n")) << plainEn.err;
    const CliRun barCs = runCli({"firmware", "upload", file, "--yes", "--demo"}, {.errorIsTerminal = true});
    EXPECT_TRUE(barCs.has("\r[########################] 700/700 b  100 %  blok 6/6  zbývá 0:00\n"))
        << barCs.err;
}

TEST(KolvexFirmware, FaultsOfTheModuleGiveTheirCodes) {
    Files files;
    const std::string file = files.write("f.bin", firmware(700));
    struct Case {
        std::vector<std::string> args;
        int status;
        int retries;
    };
    const std::vector<Case> cases{
        {{"--demo-fault", "nakstorm"}, 25, 4},
        {{"--demo-fault", "noeot"}, 22, 0},
        {{"--demo-fault", "silent"}, 20, 0},
        {{"--demo-fault", "garbage"}, 20, 0},
        {{"--demo-fault", "late"}, 22, 0}, // "FWWRT" answered too late
        {{"--demo-fault", "block-answers=NNA0NA"}, 0, 4},
        {{"--demo", "3.0/5.1"}, 30, 0},
        {{"--demo", "4.0/2.6"}, 0, 0}, // newer firmware than supported may still be updated
        {{"--demo-fault", "unplug@0"}, 69, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"firmware", "upload", file, "--yes", "--json", "--trace"};
        // The case's options follow the defaults. c.args[1], the fault name or the module version,
        // labels failures.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, c.status) << c.args[1] << run.err.substr(0, 2000);
        EXPECT_EQ(run.json()["status"].toInt(), c.status);
        // Status 69 is the unplug case, and its retry count is not checked.
        if (c.status != 69) {
            EXPECT_EQ(run.json()["retries"].toInt(), c.retries) << c.args[1];
        }
        if (c.status == 30) {
            // A module of another generation is refused before the firmware write command is sent.
            EXPECT_FALSE(run.sent("FWWRT"));
        }
    }
    // Every block taken and only the end of the transfer unanswered: the module may hold the image.
    const CliRun noEot = runCliEn({"firmware", "upload", file, "--yes", "--demo-fault", "noeot"});
    EXPECT_EQ(noEot.status, 22);
    EXPECT_TRUE(noEot.has("ERROR#22")) << noEot.err;
    EXPECT_TRUE(noEot.has("the module acknowledged all 6 blocks; only the answer to the end of the transfer"))
        << noEot.err;
    EXPECT_TRUE(noEot.has("kolvex identify shows its version")) << noEot.err;
    const CliRun storm = runCliEn({"firmware", "upload", file, "--yes", "--demo-fault", "nakstorm"});
    // The acknowledged-all note belongs only to the case where every block was taken.
    EXPECT_FALSE(storm.has("acknowledged all")) << storm.err;
}

namespace {

// A signal arrives once the virtual time passes a moment: the command's own handler takes it.
class InterruptingClock final : public Clock {
public:
    // atMs is a point in virtual milliseconds; signal is raised once that point is reached.
    InterruptingClock(std::int64_t atMs, int signal)
        : atMs_(atMs)
        , signal_(signal) {}
    Duration now() const override { return clock_.now(); }
    // Virtual time advances only through sleep, so the signal is raised from within the upload's
    // own waits. It fires the first time the time reaches atMs, and raised_ limits it to one
    // signal per clock.
    void sleep(Duration duration) override {
        clock_.sleep(duration);
        if (!raised_ && clock_.nowMs() >= atMs_) {
            raised_ = true;
            std::raise(signal_);
        }
    }

private:
    VirtualClock clock_;
    std::int64_t atMs_;
    int signal_;
    bool raised_ = false;
};

} // namespace

// Ctrl-C, SIGTERM and the terminal closed (SIGHUP) break the upload off alike: CAN CAN between two
// blocks, so the module leaves its receiver, and the status the shell gives a program the signal ended.
TEST(KolvexFirmware, ASignalBreaksTheUploadOffBetweenBlocks) {
    Files files;
    // 2000 bytes make 16 blocks of 128, so the upload is still running at 3000 ms.
    const std::string file = files.write("f.bin", firmware(2000));
    struct Case {
        int signal;
        int status;
        const char* says;
    };
    for (const Case& c :
         {Case{SIGINT, 130, "broken off (Ctrl-C)"}, Case{SIGTERM, 143, "broken off (SIGTERM)"},
          Case{SIGHUP, 129, "broken off (SIGHUP)"}}) {
        InterruptingClock clock(3000, c.signal); // in the third or fourth block
        const CliRun run =
            runCliEn({"firmware", "upload", file, "--yes", "--demo", "--trace", "--json"}, {.clock = &clock});
        // Each expected status is 128 plus the signal's number: 2 for SIGINT, 15 for SIGTERM, 1
        // for SIGHUP.
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_TRUE(run.sent("\\x18\\x18")) << run.err;
        // No result code comes from the module. The byte count shows the upload stopped part way
        // through.
        EXPECT_TRUE(run.json()["resultCode"].isNull()) << run.out;
        EXPECT_TRUE(run.json()["message"].toString().contains(c.says)) << run.out;
        EXPECT_GT(run.json()["bytesSent"].toInt(), 0);
        EXPECT_LT(run.json()["bytesSent"].toInt(), 2000);
        // Outside an upload the signal is what it always was.
        struct sigaction now {};
        // A null new action only reads the current handler. This checks that the command restored
        // the default after the run.
        sigaction(c.signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}
