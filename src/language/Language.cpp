/*
 * Chooses the interface language from the system's list, an environment value and "--lang"
 * arguments, then loads and installs the matching translators and translates texts through them.
 * Every function shares one lazily created Translators state holding the current language and two
 * translators. useLanguage() replaces the translators, attachLanguage() installs them into the
 * running application, and translate() and messageText() read the own one. Installing needs an
 * application object, so a language chosen before one exists takes effect only once
 * attachLanguage() is called after its creation.
 */
#include "language/Language.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace kolvex {

namespace {

const QString languageOption = QStringLiteral("--lang");

struct Translators {
    Language language = Language::Czech;
    std::unique_ptr<QTranslator> own; // ours, English only
    std::unique_ptr<QTranslator> qt;  // Qt's own dialogs and buttons
};

Translators& translators() {
    // Created on first use with Czech and no translators, which is what translate() then serves.
    static Translators state;
    return state;
}

std::optional<Language> languageNamed(const QString& name) {
    if (name == u"cs") return Language::Czech;
    if (name == u"en") return Language::English;
    return std::nullopt;
}

void detach(Translators& state) {
    if (!QCoreApplication::instance()) return;
    if (state.own) QCoreApplication::removeTranslator(state.own.get());
    if (state.qt) QCoreApplication::removeTranslator(state.qt.get());
}

} // namespace

Language systemLanguage(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty()) return Language::Czech;
    const QString first = uiLanguages.first().toLower();
    if (first == u"c" || first == u"posix" || first.isEmpty()) return Language::Czech;
    // Only the first preferred language counts, by its code before any '-' or '_': "sk-SK" gives
    // Czech, while "en_US" and "de-DE" give English.
    const QString code = first.section(u'-', 0, 0).section(u'_', 0, 0);
    return code == u"cs" || code == u"sk" ? Language::Czech : Language::English;
}

LanguageChoice chooseLanguage(QStringList& arguments, const QString& environmentValue,
                              const QStringList& uiLanguages) {
    LanguageChoice choice;
    choice.language = systemLanguage(uiLanguages);
    // An empty variable counts as unset, as the shell's "KOLVEX_LANG= kolvex ..." means.
    if (!environmentValue.isEmpty()) {
        if (const auto named = languageNamed(environmentValue)) {
            choice.language = *named;
        } else {
            // A value other than cs or en is recorded for the error but leaves the system's
            // language in force.
            choice.badSetting = QStringLiteral("KOLVEX_LANG");
            choice.badValue = environmentValue;
        }
    }
    std::optional<Language> given;
    QString givenBadSetting;
    std::optional<QString> givenBadValue;
    bool givenBad = false;
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        std::optional<QString> value;
        if (argument == languageOption) {
            // The next argument is taken as the value whatever it is; "--lang" as the last
            // argument has no value and so reports that a language is needed.
            if (i + 1 < arguments.size()) value = arguments[++i];
        } else if (argument.startsWith(languageOption + u'=')) {
            value = argument.mid(languageOption.size() + 1);
        } else {
            rest << argument;
            continue;
        }
        if (givenBad) continue; // the first bad one is reported
        if (const auto named = value ? languageNamed(*value) : std::nullopt) {
            // Of several valid options the last one wins. Every form of the option is removed from
            // the arguments, and the rest keep their order.
            given = named;
        } else {
            givenBad = true;
            givenBadSetting = languageOption;
            givenBadValue = value;
        }
    }
    arguments = rest;
    if (givenBad) {
        // The usage error speaks what the run would have spoken without the bad option.
        choice.badSetting = givenBadSetting;
        choice.badValue = givenBadValue;
    } else if (given) {
        // --lang overrides the variable, a malformed one included.
        choice.language = *given;
        choice.badSetting.clear();
        choice.badValue.reset();
    }
    return choice;
}

QString languageError(const LanguageChoice& choice) {
    if (choice.badSetting.isEmpty()) return {};
    if (!choice.badValue)
        return translate("Language", "%1 potřebuje jazyk: cs nebo en").arg(choice.badSetting);
    return translate("Language", "%1 zná jen cs nebo en, ne \"%2\"")
        .arg(choice.badSetting, choice.badValue->left(40));
}

QString useLanguage(Language language, const QString& catalogue) {
    Translators& state = translators();
    detach(state);
    state.own.reset();
    state.qt.reset();
    // Reset to Czech first, so a failed English load leaves a Czech program with Qt's Czech
    // catalogue.
    state.language = Language::Czech;
    QString note;
    if (language == Language::English) {
        auto own = std::make_unique<QTranslator>();
        // A catalogue that loads but holds no messages counts as failed.
        if (own->load(catalogue) && !own->isEmpty()) {
            state.own = std::move(own);
            state.language = Language::English;
        } else {
            note = translate("Language", "Anglické texty (%1) nelze načíst, program proto mluví česky.")
                       .arg(QFileInfo(catalogue).fileName());
        }
    }
    // Qt's own texts (file dialogs, standard buttons) are English without a catalogue.
    if (state.language == Language::Czech) {
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            state.qt = std::move(qt);
    }
    attachLanguage();
    return note;
}

void attachLanguage() {
    Translators& state = translators();
    if (!QCoreApplication::instance()) return;
    detach(state);
    if (state.qt) QCoreApplication::installTranslator(state.qt.get());
    // Qt consults the most recently installed translator first, so the own catalogue, installed
    // last, takes precedence over Qt's. Detaching first removes any earlier installation before
    // the two are put back.
    if (state.own) QCoreApplication::installTranslator(state.own.get());
}

Language currentLanguage() {
    return translators().language;
}

QString translate(const char* context, const char* sourceText) {
    const Translators& state = translators();
    if (state.own) {
        QString text = state.own->translate(context, sourceText);
        if (!text.isNull() && !text.isEmpty()) return text;
    }
    // The Czech source texts are the Czech interface, so a missing translator or message falls
    // back to them.
    return QString::fromUtf8(sourceText);
}

std::string translateUtf8(const char* context, const char* sourceText) {
    const Translators& state = translators();
    if (!state.own) return sourceText; // Czech: the source bytes as they are
    return translate(context, sourceText).toStdString();
}

std::string messageText(std::string_view sourceText) {
    return translateUtf8("Messages", std::string(sourceText).c_str());
}

std::string messageText(const char* sourceText, std::initializer_list<QString> arguments) {
    // One pass, so that a file name holding "%2" stays as it is.
    const QString format = translate("Messages", sourceText);
    const std::vector<QString> values(arguments);
    QString text;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // Only a single digit is read, so "%10" becomes the first argument followed by "0". A
        // placeholder without a matching argument, such as "%3" with two arguments, stays literal.
        if (c == u'%' && i + 1 < format.size() && format[i + 1] >= u'1' && format[i + 1] <= u'9') {
            const auto n = static_cast<std::size_t>(format[i + 1].unicode() - u'1');
            if (n < values.size()) {
                text += values[n];
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text.toStdString();
}

} // namespace kolvex
