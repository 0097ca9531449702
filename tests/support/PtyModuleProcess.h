/*
 * Runs kolvex-pty-module as a child with pipes on its stdin and stdout, and takes the first line
 * it prints as the slave path. The constructor spawns it and blocks up to twenty seconds for that
 * line. stop, which the destructor also calls, closes the child's stdin and waits up to ten
 * seconds for its stdout to become readable. If nothing comes, it kills the child, then reaps it
 * and closes the stdout pipe, so stop can run any number of times.
 */
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn is given this, so the child inherits the test's own environment.
extern char** environ;

namespace kolvex::test {

// kolvex-pty-module in a child process: its stdin is ours to close, its first line the slave path.
class PtyModuleProcess {
public:
    explicit PtyModuleProcess(std::vector<std::string> arguments) {
        const std::string program = std::string(KOLVEX_BINARY_DIR) + "/tools/kolvex-pty-module";
        int input[2], output[2];
        // If a pipe cannot be made there is no child, the slave path stays empty and stop does
        // nothing.
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        // The child's ends are closed above, so closing stdin_ gives the child end of file, and
        // its exit gives stdout_ end of file.
        stdin_ = input[1];
        stdout_ = output[0];
        // A failed spawn leaves pid_ at -1 and the slave path empty.
        if (spawned != 0) {
            pid_ = -1;
            return;
        }
        slave_ = readLine(std::chrono::seconds(20));
    }
    ~PtyModuleProcess() { stop(); }

    const std::string& slave() const { return slave_; }

    // Closing its stdin ends it; its stdout then reaches end of file. Killed if it lingers.
    void stop() {
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
        if (pid_ > 0) {
            pollfd entry{stdout_, POLLIN, 0};
            // Any readable event ends the wait, whether it is leftover output or end of file.
            const bool ended = ::poll(&entry, 1, 10'000) > 0;
            if (!ended) ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (stdout_ >= 0) ::close(stdout_);
        stdout_ = -1;
    }

private:
    std::string readLine(std::chrono::seconds bound) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd entry{stdout_, POLLIN, 0};
            if (::poll(&entry, 1, 100) <= 0) continue;
            char c = 0;
            // The line ends at a newline, end of file or a read error. A quiet 100 ms poll just
            // loops, so on timeout a partial or empty line comes back.
            if (::read(stdout_, &c, 1) != 1 || c == '\n') break;
            line.push_back(c);
        }
        return line;
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    std::string slave_;
};

} // namespace kolvex::test
