#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kolvex::test {

// A variable of the child's environment: set to the value, or unset without one.
using EnvironmentChange = std::pair<std::string, std::optional<std::string>>;

// The built kolvex program in a child process, its standard output and error collected as they come.
// With a user id the child drops root's rights first (as a user without rights to the tty). The child
// speaks Czech, whatever language the machine names, unless environment says otherwise.
class KolvexProcess {
public:
    explicit KolvexProcess(std::vector<std::string> arguments, std::optional<uid_t> user = std::nullopt,
                           std::vector<EnvironmentChange> environment = {{"KOLVEX_LANG", "cs"}}) {
        const std::string program = std::string(KOLVEX_BINARY_DIR) + "/src/kolvex";
        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        start_ = std::chrono::steady_clock::now();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            const int null = ::open("/dev/null", O_RDONLY);
            ::dup2(null, STDIN_FILENO);
            if (user && (::setgroups(0, nullptr) != 0 || ::setgid(*user) != 0 || ::setuid(*user) != 0))
                ::_exit(cannotDropRights);
            for (const auto& [name, value] : environment) {
                if (value)
                    ::setenv(name.c_str(), value->c_str(), 1);
                else
                    ::unsetenv(name.c_str());
            }
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~KolvexProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {out_, err_})
            if (fd >= 0) ::close(fd);
    }

    static constexpr int cannotDropRights = 125;

    // Collects output until standard error holds the text or the bound runs out; true when it does.
    bool waitForError(const std::string& text, std::chrono::milliseconds bound) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (stderrText_.find(text) == std::string::npos) {
            if (!collect(deadline)) return stderrText_.find(text) != std::string::npos;
        }
        return true;
    }

    // Waits for the end (killing the child after the bound); the exit status, or -1 when killed.
    int wait(std::chrono::milliseconds bound) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (collect(deadline)) {
        }
        if (pid_ <= 0) return status_;
        int raw = 0;
        if (std::chrono::steady_clock::now() >= deadline) ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &raw, 0);
        pid_ = -1;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        endSignal_ = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
        elapsed_ =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
        return status_;
    }

    bool running() {
        if (pid_ <= 0) return false;
        int raw = 0;
        if (::waitpid(pid_, &raw, WNOHANG) != pid_) return true;
        pid_ = -1;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return false;
    }

    // Sends the child a signal, as a user or the system would.
    void signal(int number) const {
        if (pid_ > 0) ::kill(pid_, number);
    }
    // The signal that ended the child (after wait), 0 when it exited.
    int endSignal() const { return endSignal_; }

    const std::string& out() const { return stdoutText_; }
    const std::string& err() const { return stderrText_; }
    std::chrono::milliseconds elapsed() const { return elapsed_; }

private:
    // Reads what is there, waiting until the deadline; false once both streams ended or time is up.
    bool collect(std::chrono::steady_clock::time_point deadline) {
        if (out_ < 0 && err_ < 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) return true;
        std::string* texts[2] = {&stdoutText_, &stderrText_};
        int* fds_[2] = {&out_, &err_};
        for (int i = 0; i < 2; ++i) {
            if (*fds_[i] < 0 || !fds[i].revents) continue;
            char buffer[4096];
            const ssize_t n = ::read(*fds_[i], buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(*fds_[i]);
                *fds_[i] = -1;
            }
        }
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    int status_ = -1;
    int endSignal_ = 0;
    std::string stdoutText_;
    std::string stderrText_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::milliseconds elapsed_{0};
};

} // namespace kolvex::test
