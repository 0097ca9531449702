// kolvex on the serial driver with --port: two programs on one converter, and ports that are no
// converter. These run on the real clock, against kolvex-pty-module or a terminal of the test's own.

#include "cli/Cli.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "image/ConfigurationOperations.h"
#include "language/Language.h"
#include "link/ConverterSearch.h"
#include "link/ModuleOperation.h"
#include "link/linux/SerialDriver.h"
#include "support/CliLanguageRun.h"
#include "support/FileBytes.h"
#include "support/KolvexProcess.h"
#include "support/PtyModuleProcess.h"
#include "support/RecordingPrompter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kolvex;
using test::slurp;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

constexpr const char* busyText = "právě používá jiný program.";

// A pseudo-terminal held by the test with nobody on its far side: whatever is sent stays unanswered,
// not even echoed.
class SilentTerminal {
public:
    SilentTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) slave_ = ::ptsname(master_);
    }
    ~SilentTerminal() {
        if (master_ >= 0) ::close(master_);
    }
    const std::string& slave() const { return slave_; }

private:
    int master_ = -1;
    std::string slave_;
};

} // namespace

// Root passes TIOCEXCL, so before the advisory lock a second program on the converter read the first
// one's replies and both failed with 22. Now the second is refused at once and the first goes on.
TEST(KolvexSerialPort, ASecondProgramIsRefusedWhileTheFirstUsesTheConverter) {
    QTemporaryDir dir;
    const std::string state = dir.path().toStdString() + "/module.eep";
    // The first three identification requests go unanswered, so the first program holds the
    // converter for seconds before its write.
    test::PtyModuleProcess module{{"--fault", "answer-from=4", "--state", state}};
    ASSERT_FALSE(module.slave().empty()) << "kolvex-pty-module did not start";

    test::KolvexProcess first(
        {"config", "write", "--set", "Initialization=0", "--port", module.slave(), "--trace"});
    ASSERT_TRUE(first.waitForError("> :\\r", 20s)) << first.err();
    test::KolvexProcess second({"config", "read", "--port", module.slave()});
    EXPECT_EQ(second.wait(30s), exitUnavailable) << second.err();
    // Refused at once: it ended while the first one was still at work.
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(contains(second.err(), "Převodník " + module.slave() + " " + busyText)) << second.err();
    EXPECT_EQ(second.out(), "");

    EXPECT_EQ(first.wait(30s), 0) << first.err();
    EXPECT_TRUE(contains(first.err(), "Konfigurace byla do RC Kolvex úspěšně zapsána !")) << first.err();
    module.stop();
    EXPECT_FALSE(slurp(state).empty()); // the module took the write
}

// Whatever ends a run (Ctrl-C, SIGTERM, the terminal closed), the converter is left as the next program
// needs it: its exclusive flag cleared and its lock free. The program still ends as the signal says.
TEST(KolvexSerialPort, ASignalEndingTheRunReleasesTheConverter) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        // The first requests go unanswered: the run holds the converter for seconds.
        test::PtyModuleProcess module{{"--fault", "answer-from=5"}};
        ASSERT_FALSE(module.slave().empty()) << "kolvex-pty-module did not start";
        test::KolvexProcess run({"identify", "--port", module.slave(), "--trace"});
        ASSERT_TRUE(run.waitForError("> :\\r", 20s)) << run.err();
        run.signal(signal);
        run.wait(20s);
        EXPECT_EQ(run.endSignal(), signal) << run.err();

        const int fd = ::open(module.slave().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        int exclusive = -1;
        ASSERT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 0) << "signal " << signal;
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "signal " << signal;
        ::close(fd);
    }
}

// Only SIGKILL leaves the flag set. A user without root's rights is then refused by the system, and
// told what to do about it.
TEST(KolvexSerialPort, AFlagLeftByAKilledProgramIsExplained) {
    test::PtyModuleProcess module{{"--fault", "answer-from=5"}};
    ASSERT_FALSE(module.slave().empty()) << "kolvex-pty-module did not start";
    // The user may open the terminal; only the flag stands in the way.
    ASSERT_EQ(::chmod(module.slave().c_str(), 0666), 0);
    test::KolvexProcess killed({"identify", "--port", module.slave(), "--trace"});
    ASSERT_TRUE(killed.waitForError("> :\\r", 20s)) << killed.err();
    killed.signal(SIGKILL);
    killed.wait(20s);

    test::KolvexProcess next({"identify", "--port", module.slave()}, uid_t{65534});
    EXPECT_EQ(next.wait(30s), exitUnavailable) << next.err();
    EXPECT_TRUE(contains(next.err(), "násilně ukončen (kill -9)")) << next.err();
    EXPECT_TRUE(contains(next.err(), "převodník odpojte a znovu připojte")) << next.err();
}

// The driver alone: the lock is taken on every open and given back on close, also within one program.
// The test holds the tty open as another program would, without TIOCEXCL, which does not stop root
// anyway: only the advisory lock keeps the two apart.
TEST(KolvexSerialPort, TheLockGoesWithTheOpenPort) {
    test::PtyModuleProcess module{std::vector<std::string>{}};
    ASSERT_FALSE(module.slave().empty()) << "kolvex-pty-module did not start";
    const int otherProgram = ::open(module.slave().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(otherProgram, 0);
    ASSERT_EQ(::flock(otherProgram, LOCK_EX | LOCK_NB), 0);
    auto driver = SerialDriver::forPort(module.slave());
    std::unique_ptr<Port> port;
    EXPECT_EQ(driver->openByDescription(SerialDriver::portDescription, port), FtDeviceNotOpened);
    EXPECT_EQ(driver->lastOpenError(), "Převodník " + module.slave() + " " + busyText);
    EXPECT_EQ(port, nullptr);
    ASSERT_EQ(::flock(otherProgram, LOCK_UN), 0);

    ASSERT_EQ(driver->openByDescription(SerialDriver::portDescription, port), FtOk)
        << driver->lastOpenError();
    EXPECT_NE(::flock(otherProgram, LOCK_EX | LOCK_NB), 0);
    std::unique_ptr<Port> other;
    EXPECT_EQ(driver->openByDescription(SerialDriver::portDescription, other), FtDeviceNotOpened);
    EXPECT_EQ(driver->lastOpenError(), "Převodník " + module.slave() + " " + busyText);
    EXPECT_EQ(port->close(), FtOk);
    EXPECT_EQ(::flock(otherProgram, LOCK_EX | LOCK_NB), 0);
    ::close(otherProgram);
    EXPECT_EQ(driver->openByDescription(SerialDriver::portDescription, other), FtOk)
        << driver->lastOpenError();
}

// Whatever --port names, the run ends within the protocol's time-outs with a status and a message
// that says what is wrong with it.
TEST(KolvexSerialPort, APortThatIsNoConverterIsNamedAndRefused) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string file = folder + "/notes.txt";
    std::ofstream(file) << "not a tty\n";
    SilentTerminal silent;
    ASSERT_FALSE(silent.slave().empty());

    struct Case {
        std::string port;
        int status;
        std::string says;
    };
    const std::vector<Case> cases{
        {folder, exitUnavailable, folder + " je složka, ne sériové zařízení."},
        {file, exitUnavailable, file + " není sériové zařízení."},
        {"/dev/null", exitUnavailable, "/dev/null není sériové zařízení."},
        {folder + "/ttyUSB9", exitUnavailable, "Zařízení " + folder + "/ttyUSB9 neexistuje."},
        // Five identification requests go out and nothing comes back, not even their echo.
        {silent.slave(), 20, "poznámka: z " + silent.slave() + " se nevrátilo nic, ani ozvěna odeslaného"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        const int status = test::runKolvexAsMain({"config", "read", "--port", c.port}, out, err, nullptr);
        EXPECT_EQ(status, c.status) << c.port;
        EXPECT_TRUE(contains(err.str(), c.says)) << c.port << ": " << err.str();
        EXPECT_EQ(out.str(), "") << c.port;
        // Five identification requests with their reply windows take about three seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << c.port;
    }
}

TEST(KolvexSerialPort, ATerminalWithoutRightsGetsTheHint) {
    SilentTerminal terminal; // root's, mode 0620: nobody else may open it
    ASSERT_FALSE(terminal.slave().empty());
    const uid_t nobody = 65534;
    test::KolvexProcess run({"identify", "--port", terminal.slave()},
                            ::geteuid() == 0 ? std::optional(nobody) : std::nullopt);
    const int status = run.wait(30s);
    if (status == test::KolvexProcess::cannotDropRights) GTEST_SKIP() << "cannot drop root rights here";
    EXPECT_EQ(status, exitUnavailable) << run.err();
    EXPECT_TRUE(contains(run.err(), "Přístup k " + terminal.slave() + " byl odepřen.")) << run.err();
    EXPECT_TRUE(contains(run.err(), "dialout")) << run.err();
}

// The tty is there for the search and gone when the operation opens it: the failed open's code with the
// driver's reason, not an unknown error.
TEST(KolvexSerialPort, APortThatGoesAwayAfterTheSearchIsNamed) {
    test::PtyModuleProcess module{std::vector<std::string>{}};
    ASSERT_FALSE(module.slave().empty()) << "kolvex-pty-module did not start";
    QTemporaryDir dir;
    const std::string link = dir.path().toStdString() + "/ttyKX";
    fs::create_symlink(module.slave(), link);

    useLanguage(Language::Czech);
    const CliParse parse = parseCliOptions({"identify", "--port", link});
    ASSERT_EQ(parse.error, "");
    std::ostringstream out, err;
    CliReport report(out, err, false);
    SystemClock clock;
    CliSession session(parse.options, report, &clock);
    ASSERT_TRUE(session.findConverter()) << err.str();
    fs::remove(link);
    OperationContext context = session.context();
    const ModuleOperationOutcome outcome = runConfigurationRead(context, Generation::V40).operation;
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.resultCode, 24);
    EXPECT_EQ(session.finish(false, cliExitStatus(outcome.resultCode)), 24);
    EXPECT_TRUE(contains(err.str(), "poznámka: Zařízení " + link + " neexistuje.")) << err.str();
}

// Another program takes the converter between the search and the operation's open: the same refusal
// as when the search finds it taken (69), not a failed connection.
TEST(KolvexSerialPort, AConverterTakenAfterTheSearchIsRefusedAsInUse) {
    test::PtyModuleProcess module{std::vector<std::string>{}};
    ASSERT_FALSE(module.slave().empty()) << "kolvex-pty-module did not start";
    useLanguage(Language::Czech);
    const CliParse parse = parseCliOptions({"config", "read", "--port", module.slave(), "--json"});
    ASSERT_EQ(parse.error, "");
    std::ostringstream out, err;
    CliReport report(out, err, true);
    SystemClock clock;
    CliSession session(parse.options, report, &clock);
    ASSERT_TRUE(session.findConverter()) << err.str();
    const int otherProgram = ::open(module.slave().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(otherProgram, 0);
    ASSERT_EQ(::flock(otherProgram, LOCK_EX | LOCK_NB), 0);
    OperationContext context = session.context();
    const ModuleOperationOutcome outcome = runConfigurationRead(context, Generation::V40).operation;
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(finishOperation(session, outcome, {}, 1), exitUnavailable);
    EXPECT_EQ(report.finish(exitUnavailable), exitUnavailable);
    ::close(otherProgram);
    EXPECT_TRUE(contains(err.str(), "kolvex: Převodník " + module.slave() + " " + busyText)) << err.str();
    EXPECT_FALSE(contains(err.str(), "ERROR#24")) << err.str();
    EXPECT_TRUE(contains(out.str(), "\"resultCode\": null")) << out.str();
}

// A real unplug as the module tool does it: the open tty fails at once, then its node is gone.
TEST(KolvexSerialPort, AnUnpluggedTerminalFailsAtOnceAndThenIsGone) {
    test::PtyModuleProcess module{{"--fault", "unplug@200"}};
    ASSERT_FALSE(module.slave().empty()) << "kolvex-pty-module did not start";
    auto driver = SerialDriver::forPort(module.slave());
    std::unique_ptr<Port> port;
    ASSERT_EQ(driver->openByDescription(SerialDriver::portDescription, port), FtOk)
        << driver->lastOpenError();
    ASSERT_EQ(port->setTimeouts(60'000, 1), FtOk);
    std::uint8_t buffer[64];
    std::uint32_t got = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port->read(buffer, sizeof buffer, got), FtIoError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    port->close();
    EXPECT_FALSE(fs::exists(module.slave()));
    EXPECT_EQ(driver->openByDescription(SerialDriver::portDescription, port), FtDeviceNotFound);
    EXPECT_EQ(driver->lastOpenError(), "Zařízení " + module.slave() + " neexistuje.");
}
