// The soak reads the Linux process tables and stacks: on Windows its hook only says so.
#include "app/ui/SoakRun.h"

#include "app/ui/MainForm.h"
#include "emulator/DemoWorld.h"

#include <QtGlobal>

namespace kolvex {

class StallProbe {};
class AnswerProbe {};

std::optional<SoakSettings> soakSettingsFromEnvironment(std::string& error) {
    if (!qEnvironmentVariableIsEmpty(soakVariable)) error = std::string(soakVariable) + ": Linux only";
    return std::nullopt;
}

// Counts the message and keeps only the latest text, so lastMessage always holds the most recent
// box.
void SoakPrompter::showMessage(BoxKind, const std::string& text) {
    ++messages;
    lastMessage = text;
}

// Records the question like showMessage does and answers yes to every question.
bool SoakPrompter::askYesNo(BoxKind, const std::string& text) {
    ++messages;
    lastMessage = text;
    return true;
}

SoakRun::SoakRun(TMainForm& window, DemoWorld& demo, Clock& clock, SoakPrompter& boxes, SoakSettings settings,
                 std::FILE* out)
    : window_(window)
    , demo_(demo)
    , clock_(clock)
    , boxes_(boxes)
    , settings_(settings)
    , out_(out) {}

SoakRun::~SoakRun() = default;

// Returns 1 without using the window, demo world, clock or prompter.
int SoakRun::run() {
    return 1;
}

} // namespace kolvex
