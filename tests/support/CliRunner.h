#pragma once

#include "emulator/VirtualClock.h"
#include "support/CliLanguageRun.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <istream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kolvex::test {

// What one kolvex run in this process printed and returned.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;

    QJsonObject json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object(); }
    bool has(const std::string& text) const { return err.find(text) != std::string::npos; }
    // Something went out after the identification: a write, a READ or a firmware request.
    bool sent(const std::string& request) const { return err.find(" > " + request) != std::string::npos; }
};

struct CliRunOptions {
    Clock* clock = nullptr; // nullptr: a virtual clock of the run's own
    std::istream* terminal = nullptr;
    bool errorIsTerminal = false;
};

// kolvex as its main() runs it (see runKolvexAsMain), on a virtual clock unless given another.
inline CliRun runCli(std::vector<std::string> args, CliRunOptions options = {}) {
    VirtualClock virtualClock;
    std::ostringstream out, err;
    const int status =
        runKolvexAsMain(std::move(args), out, err, options.clock ? options.clock : &virtualClock,
                        options.terminal, options.errorIsTerminal);
    return {status, out.str(), err.str()};
}

// The same run in English; runCli speaks Czech, as on a machine that names no language.
inline CliRun runCliEn(std::vector<std::string> args, CliRunOptions options = {}) {
    return runCli(inEnglish(std::move(args)), options);
}

} // namespace kolvex::test
