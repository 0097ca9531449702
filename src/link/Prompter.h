#pragma once

#include <string>

namespace kolvex {

enum class BoxKind { Error, Warning, Information, Confirmation, Plain };

// The modal boxes an operation raises midway. The window shows them on the UI thread and waits;
// the command line prints them; tests record them.
class Prompter {
public:
    virtual ~Prompter() = default;
    // A box with one OK button.
    virtual void showMessage(BoxKind kind, const std::string& text) = 0;
    // A box with "Ano" and "Ne"; true for "Ano".
    virtual bool askYesNo(BoxKind kind, const std::string& text) = 0;
    // The same with "Ne" as the default button, for a question whose "Ano" replaces a file or starts
    // or breaks off a transfer: Enter alone must not do that.
    virtual bool askYesNoDefaultNo(BoxKind kind, const std::string& text) { return askYesNo(kind, text); }
    // Closes the open question of this text, as if answered "Ne", once what it asks about is over.
    // Where questions are answered at once there is nothing to close.
    virtual void withdrawQuestion(const std::string& text) { (void)text; }
};

} // namespace kolvex
