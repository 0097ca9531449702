#pragma once

#include "language/Generation.h"
#include "link/Prompter.h"

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kolvex {

// The error codes every operation shares; an operation's own success codes stay with it.
inline constexpr std::uint8_t checksumFailed = 21;
inline constexpr std::uint8_t noDataFromConverter = 22;
inline constexpr std::uint8_t transferToConverterFailed = 23;
inline constexpr std::uint8_t converterOpenFailed = 24;
inline constexpr std::uint8_t tooManyErrors = 25;

struct ResultMessage {
    BoxKind kind = BoxKind::Plain;
    std::string text;
};

// The message that ends an operation. selectedPage is the generation page chosen in the window
// (none on the about page); only code 30 uses it.
ResultMessage resultMessage(std::uint8_t code, std::optional<Generation> selectedPage);

// Added to code 23's message when the frame went out but its answer was lost.
inline constexpr std::string_view unconfirmedWriteNote = QT_TRANSLATE_NOOP(
    "ResultMessages",
    "\r\rRC Kolvex však data mohl už převzít. Vyčtěte je, prosím, z RC Kolvex a zkontrolujte.");
// The note in the run's language.
std::string unconfirmedWriteText();

void ShowResult(Prompter& prompter, std::uint8_t code, std::optional<Generation> selectedPage);

} // namespace kolvex
