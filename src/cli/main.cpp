#include "cli/Cli.h"
#include "cli/CliLanguage.h"

#include <QCoreApplication>
#include <QLocale>

#include <iostream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto refused = kolvex::applyCliLanguage(args, qEnvironmentVariable("KOLVEX_LANG"),
                                                      QLocale::system().uiLanguages(), std::cout, std::cerr))
        return *refused;
    return kolvex::runKolvex(args, std::cout, std::cerr);
}
