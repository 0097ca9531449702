#include "cli/Cli.h"
#include "cli/CliLanguage.h"
#include "link/Interruption.h"

#include <QCoreApplication>
#include <QLocale>

#include <iostream>

#include <unistd.h>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Ended by a signal, the program still releases the converter for the next one.
    kolvex::releaseConvertersOnTermination();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto refused = kolvex::applyCliLanguage(args, qEnvironmentVariable("KOLVEX_LANG"),
                                                      QLocale::system().uiLanguages(), std::cout, std::cerr))
        return *refused;
    // Questions are asked where standard input is a terminal; progress redraws its line where
    // standard error is one.
    std::istream* terminal = ::isatty(STDIN_FILENO) ? &std::cin : nullptr;
    return kolvex::runKolvex(args, std::cout, std::cerr, nullptr, terminal, ::isatty(STDERR_FILENO) == 1);
}
