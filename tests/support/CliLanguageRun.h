#pragma once

#include "cli/Cli.h"
#include "cli/CliLanguage.h"

#include <QString>
#include <QStringList>

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace kolvex::test {

// kolvex in this process as its main() runs it, on a machine that names no language and without
// KOLVEX_LANG: Czech unless the arguments hold --lang.
inline int runKolvexAsMain(std::vector<std::string> args, std::ostream& out, std::ostream& err, Clock* clock,
                           std::istream* terminal = nullptr, bool errorIsTerminal = false) {
    if (const auto refused = applyCliLanguage(args, QString(), QStringList(), out, err)) return *refused;
    return runKolvex(args, out, err, clock, terminal, errorIsTerminal);
}

// The same arguments for an English run.
inline std::vector<std::string> inEnglish(std::vector<std::string> args) {
    args.insert(args.begin(), {"--lang", "en"});
    return args;
}

} // namespace kolvex::test
