// A write killed with SIGKILL at any moment leaves each file old or new, never partial, and nothing
// behind that a later run trips over.
#include "image/ConfigurationSettings.h"
#include "settings/SettingsFile.h"
#include "support/FileBytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kolvex;
using test::slurp;
namespace fs = std::filesystem;

namespace {

using Steady = std::chrono::steady_clock;

const std::string kolvexProgram = KOLVEX_BINARY_DIR "/src/kolvex";

void spit(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// What the folder holds besides the files named: a save's temporary file may be left by a kill in
// the microseconds between its link to a name and its rename (NAME.XXXXXX, which nothing reads and
// every later save avoids), anything else may not.
std::set<std::string> strayFiles(const fs::path& folder, const std::set<std::string>& names) {
    std::set<std::string> stray;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (names.contains(name)) continue;
        const auto dot = name.rfind('.');
        const bool temporary =
            dot != std::string::npos && name.size() - dot == 7 && names.contains(name.substr(0, dot));
        if (!temporary) stray.insert(name);
    }
    return stray;
}

// kolvex with args in folder, its output thrown away.
pid_t startKolvex(const fs::path& folder, const std::vector<std::string>& args) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(kolvexProgram.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// The exit status, or -1 when a signal ended it.
int waitFor(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runKolvexIn(const fs::path& folder, const std::vector<std::string>& args) {
    return waitFor(startKolvex(folder, args));
}

const std::vector<std::string> demo{"--demo", "4.0/2.5", "--demo-state", "module.e40"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

} // namespace

TEST(CrashOnlyFiles, KolvexKilledAtRandomMomentsLeavesOldOrNewFiles) {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const auto write = with(demo, {"--yes", "config", "write", "--set", "Initialization=0"});
    const auto read = with(demo, {"--yes", "presets", "read", "--out", "read.r40"});

    // The files before (a state, an --out file of other content) and what whole runs make of them.
    const fs::path setup = root / "setup";
    fs::create_directory(setup);
    ASSERT_EQ(runKolvexIn(setup, with(demo, {"--yes", "config", "write", "--set", "Initialization=2"})), 0);
    const std::string oldState = slurp(setup / "module.e40");
    const std::string oldOut = "an older preset file of other content";
    spit(setup / "read.r40", oldOut);
    const fs::path whole = root / "whole";
    fs::copy(setup, whole);
    auto started = Steady::now();
    ASSERT_EQ(runKolvexIn(whole, write), 0);
    const auto writeTime = Steady::now() - started;
    const std::string newState = slurp(whole / "module.e40");
    started = Steady::now();
    ASSERT_EQ(runKolvexIn(whole, read), 0);
    const auto readTime = Steady::now() - started;
    const std::string newOut = slurp(whole / "read.r40");
    ASSERT_NE(oldState, newState);
    ASSERT_EQ(newOut.size(), 1771u);

    // 50 runs, 25 at a time, each killed at a random moment of its run: half anywhere in it, half in
    // its last tenth, where the files are written.
    std::mt19937 random(std::random_device{}());
    constexpr int runs = 50;
    constexpr int together = 25;
    int killedEarly = 0;
    for (int batch = 0; batch < runs; batch += together) {
        struct Run {
            fs::path folder;
            bool writes;
            pid_t pid;
            Steady::time_point killAt;
        };
        std::vector<Run> running;
        for (int i = batch; i < batch + together; ++i) {
            const fs::path folder = root / ("run" + std::to_string(i));
            fs::copy(setup, folder);
            const bool writes = i % 2 == 0;
            const auto length = writes ? writeTime : readTime;
            const double from = (i / 2) % 2 ? 0.9 : 0.0;
            const double at = std::uniform_real_distribution<double>(from, 1.05)(random);
            const auto now = Steady::now();
            running.push_back({folder, writes, startKolvex(folder, writes ? write : read),
                               now + std::chrono::duration_cast<Steady::duration>(length * at)});
        }
        std::sort(running.begin(), running.end(),
                  [](const Run& a, const Run& b) { return a.killAt < b.killAt; });
        for (Run& run : running) {
            std::this_thread::sleep_until(run.killAt);
            ::kill(run.pid, SIGKILL);
        }
        for (Run& run : running)
            if (waitFor(run.pid) == -1) ++killedEarly;
        std::vector<pid_t> later;
        for (Run& run : running) {
            const std::string where =
                run.folder.filename().string() + (run.writes ? " (config write)" : " (presets read)");
            const std::string state = slurp(run.folder / "module.e40");
            EXPECT_TRUE(state == oldState || (run.writes && state == newState))
                << where << ": " << state.size() << " bytes";
            const std::string out = slurp(run.folder / "read.r40");
            EXPECT_TRUE(out == oldOut || (!run.writes && out == newOut))
                << where << ": " << out.size() << " bytes";
            EXPECT_TRUE(strayFiles(run.folder, {"module.e40", "read.r40"}).empty()) << where;
            // A later run on the same files goes through.
            later.push_back(startKolvex(run.folder, run.writes ? write : read));
        }
        for (std::size_t k = 0; k < later.size(); ++k)
            EXPECT_EQ(waitFor(later[k]), 0) << running[k].folder.filename().string() << ": a later run";
    }
    // Most of the moments fall inside the runs (the rest show the files a whole run leaves).
    EXPECT_GT(killedEarly, runs / 2);
}

TEST(CrashOnlyFiles, SettingsWriterKilledAtRandomMomentsLeavesOldOrNewFile) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString path = settingsFilePath(folder, Generation::V40);
    // Two settings files of different length, so that a partial one could not pass for either.
    IniText first;
    first.setValue("Other", "Kept", "yes");
    writeConfigurationSettings(first, initialConfiguration(Generation::V40));
    IniText second = first;
    for (int n = 1; n <= 160; ++n)
        second.writeInt("Presets", "ChB" + std::to_string(n), n % 2);
    ASSERT_TRUE(writeIniFile(path, first));
    const std::string texts[2] = {first.text(), second.text()};
    const std::string name = settingsFileName(Generation::V40).data();

    std::mt19937 random(std::random_device{}());
    for (int moment = 0; moment < 50; ++moment) {
        // The child writes the two files in turn as fast as it can until it is killed.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (unsigned n = 0;; ++n)
                if (!writeIniFile(path, n % 2 ? second : first)) ::_exit(1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        ::kill(child, SIGKILL);
        EXPECT_EQ(waitFor(child), -1) << "the writer stopped by itself";
        const std::string text = slurp(path.toStdString());
        EXPECT_TRUE(text == texts[0] || text == texts[1])
            << "moment " << moment << ": " << text.size() << " bytes";
        EXPECT_TRUE(strayFiles(folder.toStdString(), {name}).empty()) << "moment " << moment;
        // A later load reads it whole.
        IniText loaded;
        EXPECT_TRUE(readIniFile(path, loaded));
        EXPECT_TRUE(loaded.text() == texts[0] || loaded.text() == texts[1]);
    }
}
