// kolvex-pty-module's options: its faults are the virtual module's, by the same table.

#include "emulator/FaultNames.h"
#include "language/Language.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace {

struct ToolRun {
    int status = -1;
    std::string output; // standard output and error
};

ToolRun runTool(const std::string& arguments) {
    const std::string command =
        std::string(KOLVEX_BINARY_DIR) + "/tools/kolvex-pty-module " + arguments + " 2>&1 </dev/null";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The tool speaks English: what it shares with the programs is compared in English.
struct InEnglish {
    InEnglish() { kolvex::useLanguage(kolvex::Language::English); }
    ~InEnglish() { kolvex::useLanguage(kolvex::Language::Czech); }
};

} // namespace

TEST(PtyModule, ListsTheFaultsOfTheVirtualModule) {
    const InEnglish english;
    const ToolRun help = runTool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find(kolvex::faultNamesHelp()), std::string::npos) << help.output;
}

TEST(PtyModule, RefusesWhatTheVirtualModuleRefuses) {
    const InEnglish english;
    for (const std::string name : {"loud", "unplug", "unplug@soon", "silent=1", "answer-delay=x"}) {
        kolvex::ModuleFaults faults;
        const std::string error = kolvex::applyFaultName(faults, name);
        ASSERT_NE(error, "") << name;
        const ToolRun run = runTool("--fault " + name);
        EXPECT_EQ(run.status, 64) << name;
        EXPECT_NE(run.output.find("--fault: " + error), std::string::npos) << run.output;
    }
    // A state file it cannot use is refused before a terminal is made.
    const ToolRun run = runTool("--state /nonexistent-folder/module.eep");
    EXPECT_EQ(run.status, 64);
    EXPECT_NE(run.output.find("cannot be created: its folder does not exist"), std::string::npos)
        << run.output;
}
