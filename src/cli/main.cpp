/*
 * Starts the command-line program. It sets up Qt, arranges the converter release on termination
 * and prepares the streams. It then applies the chosen language, which can end the run with its
 * own exit code, and passes the arguments and streams to runKolvex.
 */
#include "cli/Cli.h"
#include "cli/CliLanguage.h"
#include "link/Interruption.h"
#include "cli/Console.h"

#include <QCoreApplication>
#include <QLocale>

#include <iostream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Ended by a signal, the program still releases the converter for the next one.
    kolvex::releaseConvertersOnTermination();
    kolvex::prepareStandardStreams();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto refused = kolvex::applyCliLanguage(args, qEnvironmentVariable("KOLVEX_LANG"),
                                                      QLocale::system().uiLanguages(), std::cout, std::cerr))
        return *refused;
    // Interactive input is offered only when stdin is a terminal; a pipe or a file gets nullptr.
    std::istream* terminal = kolvex::standardInputIsTerminal() ? &std::cin : nullptr;
    return kolvex::runKolvex(args, std::cout, std::cerr, nullptr, terminal,
                             kolvex::standardErrorIsTerminal());
}
