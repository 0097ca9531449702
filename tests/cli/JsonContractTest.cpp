// With --json every outcome of every command is exactly one object: status, message (line breaks as
// \n), notes (always an array), resultCode once an operation ran, and the command's data. Scripts read
// it in any language: only the texts of message and notes follow the run's.
#include "cli/Cli.h"
#include "emulator/VirtualClock.h"
#include "emulator/VirtualModule.h"
#include "support/CliLanguageRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

using namespace kolvex;

namespace {

// How resultCode must appear in the object: left out entirely, present with a null value, or
// present as a number.
enum class Code { Absent, Null, Number };

// One run: its arguments without --json, the expected exit status (also the object's status), the
// form resultCode takes, and the keys of the command's own data.
struct Case {
    std::vector<std::string> args;
    int status;
    Code code;
    std::vector<const char*> data; // keys the object carries besides the common ones
};

} // namespace

TEST(KolvexJsonContract, EveryCommandsSuccessAndFailure) {
    QTemporaryDir dir;
    // Every input file lives in the temporary folder and goes with it when dir leaves scope.
    const auto path = [&dir](const char* name) { return dir.filePath(name).toStdString(); };
    const auto write = [&](const char* name, const std::string& content) {
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    };
    // The dump of a virtual 4.0/2.5 module serves as a valid input for eeprom write, and as a file
    // that firmware info must refuse.
    const std::string dump = write("m.e40", VirtualModule("4.0", "2.5").dumpText());
    // A firmware image made of filler bytes around a version text; firmware info must accept it
    // and firmware upload send it.
    const std::string image =
        write("f.bin", std::string(10, '\x33') + "HW4.0FW2.7" + std::string(200, '\x33'));
    // A settings file with an accepted Program value, and one whose value config write refuses
    // with status 64 and no resultCode.
    const std::string ini = write("c.ini", "[Configuration]\r\nProgram=1\r\n");
    const std::string bad = write("bad.ini", "[Configuration]\r\nProgram=9\r\n");
    const std::vector<Case> cases{
        {{"--version"}, 0, Code::Absent, {"version"}},
        {{"--help"}, 0, Code::Absent, {"usage"}},
        {{"frobnicate"}, 64, Code::Absent, {}},
        {{"identify", "extra"}, 64, Code::Absent, {}},
        {{"find", "--demo"}, 0, Code::Absent, {"found", "serial"}},
        {{"find", "--demo-fault", "unplug@0"}, 69, Code::Absent, {"found"}},
        {{"identify", "--demo"}, 0, Code::Number, {"hardware", "firmware"}},
        {{"identify", "--demo-fault", "silent"}, 20, Code::Number, {"hardware"}},
        {{"identify", "--demo", "6.0/1.0"}, 0, Code::Number, {"hardware"}},
        {{"config", "keys"}, 0, Code::Absent, {"generations"}},
        {{"config", "read", "--demo"}, 0, Code::Number, {"Configuration"}},
        {{"config", "read", "--demo-fault", "badsum"}, 21, Code::Number, {}},
        {{"config", "write", ini, "--demo"}, 0, Code::Number, {}},
        {{"config", "write", bad, "--demo"}, 64, Code::Absent, {}},
        {{"config", "write", "--demo=3.0/4.9", "--set", "Neutral=1"}, 64, Code::Null, {}},
        {{"presets", "read", "--demo"}, 0, Code::Number, {"outputs", "TimeAxe"}},
        {{"presets", "write", "--demo", "--effect", "Heli"}, 0, Code::Number, {"outputs"}},
        {{"presets", "write", "--demo", "--effect", "Nic takového"}, 64, Code::Null, {}},
        {{"presets", "write", "--demo", "--effect", "Heli", "--demo-fault", "crc-error"},
         21,
         Code::Number,
         {}},
        {{"presets", "show", path("none.r40")}, 64, Code::Absent, {}},
        {{"eeprom", "read", "--demo"}, 0, Code::Number, {"cells", "marker", "hardware"}},
        {{"eeprom", "read", "--demo-fault", "silent"}, 20, Code::Number, {}},
        {{"eeprom", "write", dump, "--demo", "--verify"}, 0, Code::Number, {"hardware"}},
        {{"eeprom", "write", dump, "--demo", "--verify", "--demo-fault", "badsum"}, 65, Code::Number, {}},
        {{"eeprom", "write", dump, "--demo=3.0/4.9"}, 30, Code::Number, {}},
        {{"eeprom", "write", path("none.e40"), "--demo"}, 64, Code::Absent, {}},
        {{"firmware", "info", image}, 0, Code::Absent, {"version", "size", "blocks"}},
        {{"firmware", "info", dump}, 64, Code::Absent, {}},
        {{"firmware", "upload", image, "--demo", "--yes"},
         0,
         Code::Number,
         {"bytesSent", "blocksSent", "retries"}},
        {{"firmware", "upload", image, "--demo"}, 66, Code::Absent, {}},
        {{"firmware", "upload", image, "--demo", "--yes", "--demo-fault", "nakstorm"},
         25,
         Code::Number,
         {"retries"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // --json goes last, after any file names and options the case already holds.
        args.push_back("--json");
        // A label of the first one or two words, used in every failure message below.
        const std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        QJsonObject objects[2];
        // Each case runs in Czech and then in English; the bool indexes objects, so objects[0]
        // holds the Czech object and objects[1] the English one.
        for (const bool english : {false, true}) {
            VirtualClock clock;
            std::ostringstream out, err;
            const int status =
                test::runKolvexAsMain(english ? test::inEnglish(args) : args, out, err, &clock);
            EXPECT_EQ(status, c.status) << what << "\n" << err.str();
            QJsonParseError error{};
            const QJsonDocument document =
                QJsonDocument::fromJson(QByteArray::fromStdString(out.str()), &error);
            // ASSERT ends the whole test here: every later check would read an empty object.
            ASSERT_EQ(error.error, QJsonParseError::NoError) << what << ": " << out.str();
            ASSERT_TRUE(document.isObject()) << what;
            const QJsonObject object = document.object();
            EXPECT_EQ(object["status"].toInt(-1), c.status) << what;
            EXPECT_TRUE(object["message"].isString()) << what;
            // Line breaks inside the message must be bare \n, never carriage returns.
            EXPECT_FALSE(object["message"].toString().contains('\r')) << what;
            EXPECT_TRUE(object["notes"].isArray()) << what;
            // A failure must always explain itself; a success may have an empty message.
            if (c.status != 0) {
                EXPECT_FALSE(object["message"].toString().isEmpty()) << what;
            }
            switch (c.code) {
            case Code::Absent:
                EXPECT_FALSE(object.contains("resultCode")) << what;
                break;
            case Code::Null:
                // Present but null: the object carries the key even though it holds no code.
                EXPECT_TRUE(object["resultCode"].isNull() && object.contains("resultCode"))
                    << what << out.str();
                break;
            case Code::Number:
                // QJsonValue holds every JSON number as a double, so isDouble is the test for a
                // number.
                EXPECT_TRUE(object["resultCode"].isDouble()) << what << out.str();
                break;
            }
            // Only the presence of the command's data keys is checked, not their values.
            for (const char* key : c.data)
                EXPECT_TRUE(object.contains(key)) << what << ": " << key;
            objects[english] = object;
        }
        // The same keys, status and result code in both languages; the message is in each one's own.
        EXPECT_EQ(objects[0].keys(), objects[1].keys()) << what;
        EXPECT_EQ(objects[0]["resultCode"], objects[1]["resultCode"]) << what;
        // The notes are compared by count only, since their texts are translated.
        EXPECT_EQ(objects[0]["notes"].toArray().size(), objects[1]["notes"].toArray().size()) << what;
        const std::string czech = objects[0]["message"].toString().toStdString();
        // An empty message is the same in both languages; any other must differ, which shows that
        // it was translated.
        if (!czech.empty()) {
            EXPECT_NE(czech, objects[1]["message"].toString().toStdString()) << what;
        }
    }
}
