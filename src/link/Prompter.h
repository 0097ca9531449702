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
};

} // namespace kolvex
