#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace kolvex {

// One run speaks one language. Czech texts are the source texts; English comes from the catalogue.
enum class Language { Czech, English };

// The language before --lang: KOLVEX_LANG where it is set, else the system's first UI language
// (Czech or Slovak, or none at all as in the C locale, give Czech; any other gives English).
Language systemLanguage(const QStringList& uiLanguages);

struct LanguageChoice {
    Language language = Language::Czech;
    // Set when --lang or KOLVEX_LANG is malformed: the option or variable and the value given.
    // `language` is then the one the run would otherwise speak, for the usage error.
    QString badSetting;
    std::optional<QString> badValue; // none: --lang without a value
};

// Takes every --lang VALUE and --lang=VALUE out of arguments (the command line without the program
// path) and decides the run's language. environmentValue: KOLVEX_LANG, null when unset.
LanguageChoice chooseLanguage(QStringList& arguments, const QString& environmentValue,
                              const QStringList& uiLanguages);

// The usage error for a malformed choice, in the choice's language; call after useLanguage.
QString languageError(const LanguageChoice& choice);

// The English catalogue built into the programs.
inline const QString builtInCatalogue = QStringLiteral(":/i18n/kolvex_en.qm");

// Makes `language` the run's language: loads our catalogue and Qt's own for it, and installs both
// into the application object where one exists (attachLanguage does it for one made later).
// A catalogue that cannot be loaded leaves the run in Czech; the returned note says so (empty when
// all went well).
QString useLanguage(Language language, const QString& catalogue = builtInCatalogue);
void attachLanguage();
Language currentLanguage();

// A text of ours in the run's language. Unlike QCoreApplication::translate it works before the
// application object exists (usage errors, --help). An untranslated text stays Czech.
QString translate(const char* context, const char* sourceText);
std::string translateUtf8(const char* context, const char* sourceText);

// The plain code's messages, questions and notes share the context "Messages": a constant marked
// QT_TRANSLATE_NOOP("Messages", ...) is shown through messageText().
std::string messageText(std::string_view sourceText);
// A message with %1..%9 filled in, as UTF-8; pass the source as QT_TRANSLATE_NOOP("Messages", ...).
std::string messageText(const char* sourceText, std::initializer_list<QString> arguments);

} // namespace kolvex
