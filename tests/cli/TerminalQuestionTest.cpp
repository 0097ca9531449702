// `kolvex` on a pseudo-terminal: a question is shown with its choices and answered by typing.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// status stays -1 if the fork failed or the program did not exit normally.
struct TerminalRun {
    int status = -1;
    std::string screen; // everything the terminal showed
};

// Runs kolvex with its standard input, output and error on a pseudo-terminal, in the language given
// by KOLVEX_LANG; each answer is typed (with Enter) once the screen shows a further question's choices.
TerminalRun onTerminal(std::vector<std::string> args, std::vector<std::string> answers,
                       const std::string& language = "cs") {
    // Runs the built binary as a separate process, so all three of its standard streams see a real
    // terminal.
    const std::string program = std::string(KOLVEX_BINARY_DIR) + "/src/kolvex";
    TerminalRun run;
    int master = -1;
    // forkpty makes the child's standard streams the terminal and gives the parent the master
    // side. The parent reads the screen and types answers through it.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return run;
    if (pid == 0) {
        // args was taken by value, so its strings can lend non-const buffers to argv. execv needs
        // the list ended by nullptr, and the child exits with 127 if execv returns.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& argument : args)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::setenv("KOLVEX_LANG", language.c_str(), 1);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // The prompt's choices differ by language: "a" for Czech yes, "y" for English.
    const std::string choices = language == "en" ? "[y/N]: " : "[a/N]: ";
    std::size_t asked = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd entry{master, POLLIN, 0};
        // Polling in 100 ms steps keeps the 30-second deadline checked even while the program
        // shows nothing.
        if (::poll(&entry, 1, 100) > 0) {
            char buffer[512];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) break; // the program ended and closed the terminal
            run.screen.append(buffer, static_cast<std::size_t>(n));
        }
        // Counts every prompt shown so far. An answer is typed only when more prompts have
        // appeared than answers typed, so a repeated question gets the next answer and any extra
        // questions are left unanswered.
        std::size_t shown = 0;
        for (auto at = run.screen.find(choices); at != std::string::npos;
             at = run.screen.find(choices, at + 1))
            ++shown;
        if (shown > asked && asked < answers.size()) {
            const std::string typed = answers[asked++] + "\n";
            if (::write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) break;
        }
    }
    int status = 0;
    // Waits for the child, and keeps its code only on a normal exit.
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    ::close(master);
    return run;
}

std::string firmwareFile(const QTemporaryDir& dir) {
    const std::string path = dir.filePath("f.bin").toStdString();
    // Writes 126 bytes: 16 bytes of padding, the signature with version 2.7, then 100 more bytes,
    // which is one block.
    std::ofstream(path, std::ios::binary)
        << std::string(16, '\x33') << "HW4.0FW2.7" << std::string(100, '\x33');
    return path;
}

} // namespace

TEST(KolvexTerminal, AQuestionIsAnsweredByTyping) {
    QTemporaryDir dir;
    const std::string file = firmwareFile(dir);
    // Enter takes No, as does "n"; something else is asked again.
    for (const std::vector<std::string>& answers :
         {std::vector<std::string>{""}, {"n"}, {"Ne"}, {"perhaps", "n"}}) {
        const TerminalRun run = onTerminal({"firmware", "upload", file, "--demo", "--trace"}, answers);
        EXPECT_EQ(run.status, 64) << run.screen;
        EXPECT_NE(run.screen.find("Opravdu pokračovat?"), std::string::npos) << run.screen;
        EXPECT_NE(run.screen.find("Ano / Ne [a/N]: "), std::string::npos) << run.screen;
        EXPECT_NE(run.screen.find("na varování padla odpověď Ne; nic nebylo odesláno"), std::string::npos)
            << run.screen;
        EXPECT_EQ(run.screen.find(" > :"), std::string::npos) << run.screen; // nothing was opened
        EXPECT_EQ(run.screen.find("spusťte příkaz na terminálu"), std::string::npos) << run.screen;
        if (answers.size() > 1) {
            EXPECT_NE(run.screen.find("Odpovězte a (Ano) nebo n (Ne)."), std::string::npos) << run.screen;
        }
    }

    // "a" replaces the file the read saves to.
    const std::string kept = dir.filePath("k.e40").toStdString();
    std::ofstream(kept) << "kept";
    // "a" answers the overwrite question for the existing k.e40.
    const TerminalRun yes = onTerminal({"eeprom", "read", "--demo", "--out", kept}, {"a"});
    EXPECT_EQ(yes.status, 0) << yes.screen;
    EXPECT_NE(yes.screen.find("již existuje"), std::string::npos) << yes.screen;
    // Opening at the end makes tellg the file's size. 768 shows the four-byte file was replaced by
    // a full dump.
    std::ifstream in(kept, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<long>(in.tellg()), 768L);
}

TEST(KolvexTerminal, AnEnglishQuestionTakesYesAndNoInEnglish) {
    QTemporaryDir dir;
    const std::string file = firmwareFile(dir);
    // "a" is Czech's Yes: asked again, then No.
    const TerminalRun run = onTerminal({"firmware", "upload", file, "--demo", "--trace"}, {"a", "n"}, "en");
    EXPECT_EQ(run.status, 64) << run.screen;
    EXPECT_NE(run.screen.find("Warning: "), std::string::npos) << run.screen;
    EXPECT_NE(run.screen.find("Yes / No [y/N]: "), std::string::npos) << run.screen;
    EXPECT_NE(run.screen.find("Answer y (Yes) or n (No)."), std::string::npos) << run.screen;
    EXPECT_NE(run.screen.find("the warning was answered No; nothing was sent"), std::string::npos)
        << run.screen;
    EXPECT_EQ(run.screen.find(" > :"), std::string::npos) << run.screen;

    const std::string kept = dir.filePath("k.e40").toStdString();
    std::ofstream(kept) << "kept";
    const TerminalRun yes = onTerminal({"eeprom", "read", "--demo", "--out", kept}, {"y"}, "en");
    EXPECT_EQ(yes.status, 0) << yes.screen;
    std::ifstream in(kept, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<long>(in.tellg()), 768L);
}
