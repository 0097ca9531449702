/*
 * Writes each message, error, note and box to standard error as soon as it arrives, and keeps the
 * latest message and every note for the JSON object that finish prints to standard output. finish
 * then flushes standard output and reports a failed write.
 */
#include "cli/CliReport.h"

#include "cli/CliOptions.h"
#include "cli/CliText.h"
#include "link/MessageText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kolvex {

namespace {

// Takes the byte count explicitly, so zero bytes inside the text are kept and not treated as its
// end.
QString q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CliReport::CliReport(std::ostream& out, std::ostream& err, bool json)
    : out_(out)
    , err_(err)
    , json_(json) {}

void CliReport::message(const std::string& text) {
    message_ = withPlainLineBreaks(text);
    err_ << message_ << "\n";
}

void CliReport::error(const std::string& text) {
    message_ = withPlainLineBreaks(text);
    err_ << "kolvex: " << message_ << "\n";
}

void CliReport::note(const std::string& text) {
    err_ << "kolvex: " << cliText(QT_TRANSLATE_NOOP("Cli", "poznámka: %1"), {withPlainLineBreaks(text)})
         << "\n";
    // The raw text is stored and its line breaks are made plain only in finish, while box stores
    // its line already converted.
    notes_.push_back(text);
}

void CliReport::box(const std::string& label, const std::string& text) {
    const std::string line = label + ": " + withPlainLineBreaks(text);
    err_ << "kolvex: " << line << "\n";
    notes_.push_back(line);
}

int CliReport::finish(int status) {
    if (json_) {
        QJsonObject object = data_;
        object["status"] = status;
        // resultCode is left out when no operation ran; an operation that ran without a code gets
        // null.
        if (resultCode_)
            object["resultCode"] = *resultCode_;
        else if (operationRan_)
            object["resultCode"] = QJsonValue(QJsonValue::Null);
        object["message"] = q(message_);
        QJsonArray notes;
        for (const auto& note : notes_)
            notes.append(q(withPlainLineBreaks(note)));
        object["notes"] = notes;
        out_ << QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
    }
    out_.flush();
    if (out_.fail()) {
        err_ << "kolvex: " << cliText(QT_TRANSLATE_NOOP("Cli", "výsledek nešlo zapsat na standardní výstup"))
             << "\n";
        // Only a success is turned into exitOutputFailed; an earlier failure keeps its own status,
        // e.g. 66 stays 66.
        return status == 0 ? exitOutputFailed : status;
    }
    return status;
}

} // namespace kolvex
