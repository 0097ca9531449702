#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kolvex {

// Chooses the run's language (--lang, KOLVEX_LANG, the system's UI languages) and makes it the
// run's one language; the --lang options are taken out of args. A malformed choice is a usage
// error in the language the run would otherwise speak: its exit status is returned, else nothing.
std::optional<int> applyCliLanguage(std::vector<std::string>& args, const QString& environmentValue,
                                    const QStringList& uiLanguages, std::ostream& out, std::ostream& err);

} // namespace kolvex
