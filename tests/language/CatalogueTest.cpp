/*
 * Checks the English translation catalogue in two ways. The first test copies it to a temporary
 * directory, runs lupdate over the sources, and parses the result. It then fails on texts with no
 * finished translation and on translations whose source text is gone. The second test reads the
 * checked-in catalogue as it stands. It fails on translations whose %N place markers, "!!!" ending
 * or carriage return and line feed counts differ from the source. Both tests parse the XML with
 * readCatalogue and print offenders through shown.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <string>
#include <vector>

namespace {

struct CatalogueEntry {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty for a finished one
};

std::vector<CatalogueEntry> readCatalogue(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<CatalogueEntry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    CatalogueEntry entry;
    // Points at the entry field that is taking character data. It is null outside source and
    // translation, so text from other elements is dropped.
    QString* text = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"name") {
                context = xml.readElementText();
            } else if (name == u"message") {
                // The context carries over from the last name element, so each message is tagged
                // with the context it sits in. The reset clears the previous message's fields.
                entry = CatalogueEntry{context, {}, {}, {}};
            } else if (name == u"source") {
                text = &entry.source;
            } else if (name == u"translation") {
                // An absent type attribute gives an empty string, which counts as finished.
                entry.type = xml.attributes().value(QLatin1String("type")).toString();
                text = &entry.translation;
            } else if (name == u"byte" && text) {
                // lupdate writes a carriage return as <byte value="xd"/>
                *text += QChar(xml.attributes().value(QLatin1String("value")).mid(1).toUInt(nullptr, 16));
            }
        } else if (xml.isCharacters() && text) {
            *text += xml.text();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"source" || xml.name() == u"translation") text = nullptr;
            // An entry is stored only when its message closes. A message without a translation
            // element keeps an empty translation and type.
            if (xml.name() == u"message") entries.push_back(entry);
        }
    }
    // EXPECT rather than ASSERT, so a parse error is recorded and the entries read so far are
    // still returned. A file that cannot be opened returns an empty list with no failure.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

std::string shown(const CatalogueEntry& entry) {
    // Gives one indented line per entry, for example `  Messages: "text"`, so a failure lists each
    // offender on its own line.
    return "  " + entry.context.toStdString() + ": \"" + entry.source.toStdString() + "\"\n";
}

QString catalogueSource() {
    return QStringLiteral(KOLVEX_SOURCE_DIR "/translations/kolvex_en.ts");
}

// The catalogue as lupdate leaves it after reading today's sources: what a new Czech text or a
// removed one does to it.
std::vector<CatalogueEntry> updatedCatalogue() {
    // lupdate rewrites its ts file, so it runs on a copy. The checked-in catalogue stays
    // unchanged. The copy is parsed before the temporary directory is removed at return.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("kolvex_en.ts"));
    EXPECT_TRUE(QFile::copy(catalogueSource(), copy));
    QProcess lupdate;
    // Merges output and errors, so readAll shows both when lupdate fails.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // Empty pieces are skipped, so an empty options string adds no arguments.
    QStringList arguments = QStringLiteral(KOLVEX_LUPDATE_OPTIONS).split(u' ', Qt::SkipEmptyParts);
    arguments << QStringLiteral(KOLVEX_SOURCE_DIR "/src") << QStringLiteral("-ts") << copy;
    lupdate.start(QStringLiteral(KOLVEX_LUPDATE), arguments);
    // Waits up to 120000 ms for lupdate to finish.
    EXPECT_TRUE(lupdate.waitForFinished(120000));
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();
    return readCatalogue(copy);
}

TEST(Catalogue, EverySourceTextHasAFinishedEnglishTranslationAndNoneHasVanished) {
    const std::vector<CatalogueEntry> entries = updatedCatalogue();
    // This guards against an unreadable or unparsable catalogue, which readCatalogue returns as an
    // empty list.
    ASSERT_FALSE(entries.empty());
    std::string untranslated, vanished;
    for (const CatalogueEntry& entry : entries) {
        // The vanished check comes first. An obsolete entry with an empty translation is therefore
        // listed only as vanished.
        if (entry.type == u"vanished" || entry.type == u"obsolete")
            vanished += shown(entry);
        else if (entry.type == u"unfinished" || entry.translation.isEmpty())
            untranslated += shown(entry);
    }
    EXPECT_EQ(untranslated, "") << "Texts without a finished English translation (translate them in "
                                   "translations/kolvex_en.ts, after cmake --build ... --target "
                                   "update_translations):\n"
                                << untranslated;
    EXPECT_EQ(vanished, "") << "Translations of texts the sources no longer have (remove them):\n"
                            << vanished;
}

TEST(Catalogue, TranslationsKeepThePlaceMarkersAndResultCodes) {
    // Matches a percent sign and one digit. For example, "%1 of %2" yields %1 and %2.
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    std::string faults;
    for (const CatalogueEntry& entry : readCatalogue(catalogueSource())) {
        // Entries with no translation are skipped here. The first test reports them.
        if (entry.translation.isEmpty()) continue;
        QStringList sourceMarkers, translationMarkers;
        for (const auto& m : marker.globalMatch(entry.source))
            sourceMarkers << m.captured();
        for (const auto& m : marker.globalMatch(entry.translation))
            translationMarkers << m.captured();
        // Sorting and removing duplicates makes order and repeats irrelevant. A translation "%2 …
        // %1 … %1" matches a source "%1 and %2".
        sourceMarkers.sort();
        sourceMarkers.removeDuplicates();
        translationMarkers.sort();
        translationMarkers.removeDuplicates();
        if (sourceMarkers != translationMarkers) faults += shown(entry);
        // "!!!" endings and line breaks are part of the message's look in both languages.
        if (entry.source.endsWith(QStringLiteral("!!!")) != entry.translation.endsWith(QStringLiteral("!!!")))
            faults += shown(entry);
        // Carriage returns and line feeds are counted separately. Moving a break from one kind to
        // the other is a fault. An entry can appear up to three times in the list.
        if (entry.source.count(u'\r') != entry.translation.count(u'\r') ||
            entry.source.count(u'\n') != entry.translation.count(u'\n'))
            faults += shown(entry);
    }
    EXPECT_EQ(faults, "") << "Translations that lose a place marker, the \"!!!\" or a line break:\n"
                          << faults;
}

} // namespace
