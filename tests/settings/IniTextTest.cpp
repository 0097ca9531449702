#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <random>

using namespace kolvex;

namespace {

// Every section and key of the text, looked up in ini, against the same looked up in the text read
// afresh: the index of an edited IniText must answer as a fresh read of its text does.
void expectSameAsFreshRead(const IniText& ini, const std::vector<std::string>& probeSections,
                           const std::vector<std::string>& probeKeys, const std::string& where) {
    const IniText fresh(ini.text());
    EXPECT_EQ(ini.sections(), fresh.sections()) << where;
    for (const std::string& section : probeSections) {
        EXPECT_EQ(ini.hasSection(section), fresh.hasSection(section)) << where << " [" << section << "]";
        EXPECT_EQ(ini.keys(section), fresh.keys(section)) << where << " [" << section << "]";
        for (const std::string& key : probeKeys)
            EXPECT_EQ(ini.value(section, key), fresh.value(section, key))
                << where << " [" << section << "] " << key;
    }
}

} // namespace

TEST(IniText, LooksKeysUpAsTheFileReads) {
    const std::string text = "\xEF\xBB\xBF"
                             "Loose=0\r\n"
                             "[Configuration]\r\n"
                             "; Program=9\r\n"
                             "  Program = 1 \r\n"
                             "program=2\r\n"
                             "[Broken\r\n"
                             "NoEquals\r\n"
                             "\r\n"
                             "[Presets]\n"
                             "ChB1=1\n"
                             "[CONFIGURATION]\n"
                             "Program=3\n"
                             "Voltage=45";
    const IniText ini(text);
    EXPECT_EQ(ini.text(), text);
    struct Case {
        std::string section, key;
        std::optional<std::string> value;
    };
    const std::vector<Case> cases{
        {"Configuration", "Program", "1"},  // the first of repeated keys
        {"configuration", "PROGRAM", "1"},  // names match without regard to case
        {"Configuration", "Voltage", "45"}, // from the section's later block
        {"Configuration", "Broken", {}},    // "[Broken" is no section line
        {"Configuration", "NoEquals", {}},  // nor is a line without "=" a key
        {"", "Loose", {}},                  // keys before any section belong to none
        {"Presets", "ChB1", "1"},
        {"Presets", "Program", {}},
        {"Missing", "Program", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.value(c.section, c.key), c.value) << "[" << c.section << "] " << c.key;
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Configuration", "Presets", "CONFIGURATION"}));
    EXPECT_EQ(ini.keys("configuration"),
              (std::vector<std::string>{"Program", "program", "Program", "Voltage"}));
    EXPECT_TRUE(ini.hasSection("presets"));
    EXPECT_FALSE(ini.hasSection("Broken"));
}

TEST(IniText, NewKeysGoToTheFirstBlockAndLaterLookupsFollow) {
    IniText ini("[A]\nx=1\n\n[B]\ny=2\n[A]\nz=3\n");
    ini.setValue("a", "New", "4");   // after x, before the blank line
    ini.setValue("B", "Other", "5"); // after y
    ini.setValue("C", "Made", "6");  // a new section at the end
    ini.setValue("A", "X", "7");     // an existing key keeps its own spelling
    EXPECT_EQ(ini.text(), "[A]\nx=7\nNew=4\n\n[B]\ny=2\nOther=5\n[A]\nz=3\n\n[C]\nMade=6\n");
    EXPECT_EQ(ini.value("A", "z"), "3");
    EXPECT_EQ(ini.value("B", "y"), "2");
    expectSameAsFreshRead(ini, {"A", "B", "C", "D"}, {"x", "New", "y", "Other", "z", "Made"}, "edited");
}

TEST(IniText, EveryLineEndReadsAlikeAndIsKeptWhenSaved) {
    // LF (Linux), CR LF (Windows) and CR alone (old Mac files).
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        const std::string text =
            "[Configuration]" + end + "Program=2" + end + end + "[Presets]" + end + "TimeAxe=100" + end;
        IniText ini(text);
        EXPECT_EQ(ini.text(), text);
        EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Configuration", "Presets"}));
        EXPECT_EQ(ini.value("Configuration", "Program"), "2");
        EXPECT_EQ(ini.value("Presets", "TimeAxe"), "100");
        ini.setValue("Configuration", "Voltage", "40");
        ini.setValue("Folders", "PresetFiles", "/tmp");
        EXPECT_EQ(ini.text(), "[Configuration]" + end + "Program=2" + end + "Voltage=40" + end + end +
                                  "[Presets]" + end + "TimeAxe=100" + end + end + "[Folders]" + end +
                                  "PresetFiles=/tmp" + end);
    }
}

TEST(IniText, EditedTextAnswersAsItsFreshRead) {
    // Random edits, odd names among them (one that reads as a section line, one with "="), on texts
    // with repeated sections: after each the index must agree with a fresh read of the text.
    const std::vector<std::string> sections{"A", "b", "Configuration", " A", "[C]", "New"};
    const std::vector<std::string> keys{"k", "K", "ChB1", "x=y", "[D]", " pad ", ";c", "Program"};
    const std::vector<std::string> starts{"", "[A]\nk=1\n[B]\nk=2\n[a]\nChB1=3\n",
                                          "k=0\r\n[Configuration]\r\nProgram=1\r\n\r\n[A]\r\n",
                                          "[A]\n;c=1\n[A]\nk=2", "k=0\r[Configuration]\rProgram=1\r\r[A]\r"};
    std::mt19937 random(12);
    for (std::size_t s = 0; s < starts.size(); ++s) {
        IniText ini(starts[s]);
        for (int step = 0; step < 60; ++step) {
            const std::string& section = sections[random() % sections.size()];
            const std::string& key = keys[random() % keys.size()];
            ini.setValue(section, key, std::to_string(step));
            expectSameAsFreshRead(ini, sections, keys,
                                  "text " + std::to_string(s) + " step " + std::to_string(step));
            if (::testing::Test::HasFailure()) return;
        }
    }
}
