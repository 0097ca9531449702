#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace kolvex {

// What one run of the command prints. Results go to standard output, messages, notes and errors to
// standard error as they happen; with --json standard output gets one object at the end instead,
// also for a failure: "status", "message" (line breaks as \n), "notes" (always an array),
// "resultCode" once an operation ran (null when it ended without a result message) and the data.
class CliReport {
public:
    CliReport(std::ostream& out, std::ostream& err, bool json);

    bool json() const { return json_; }
    // The result as text; goes nowhere with --json, where data() carries it.
    std::ostream& text() { return json_ ? discarded_ : out_; }
    void data(const QString& key, const QJsonValue& value) { data_[key] = value; }

    void resultCode(int code) { resultCode_ = code; }
    // A module operation ran: the object carries resultCode, null until one is set.
    void operationRan() { operationRan_ = true; }
    // The operation's closing message (the system's text).
    void message(const std::string& text);
    // Our own refusal or failure, "kolvex: " before it on the terminal.
    void error(const std::string& text);
    // A remark that does not change the outcome (a value stored differently, a box raised midway).
    void note(const std::string& text);
    // A box an operation raised midway, with its kind's label ("Chyba: ..."): printed as the box is,
    // never labelled a note, and kept in the notes.
    void box(const std::string& label, const std::string& text);
    // A line of the terminal dialogue that is no message (trace, questions): standard error only.
    std::ostream& terminal() { return err_; }
    // Standard error is a terminal: progress may redraw its line there.
    bool errorIsTerminal() const { return errorIsTerminal_; }
    void setErrorIsTerminal(bool terminal) { errorIsTerminal_ = terminal; }

    // Prints the JSON object when asked for and checks that standard output took everything: a result
    // that could not be written is a failure (exitOutputFailed) even when the operation succeeded.
    int finish(int status);

private:
    std::ostream& out_;
    std::ostream& err_;
    bool json_;
    std::ostringstream discarded_;
    QJsonObject data_;
    std::optional<int> resultCode_;
    bool operationRan_ = false;
    bool errorIsTerminal_ = false;
    std::string message_;
    std::vector<std::string> notes_;
};

} // namespace kolvex
