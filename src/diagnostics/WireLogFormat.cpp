/*
 * Turns wire-recorder data into text. escapeBytes makes raw bytes printable, formatWireLine prints
 * one timed line, formatEntryHeader sums up one operation, and formatEntry puts that header over
 * the entry's kept lines. formatResult and the header share the running text, and both translate
 * through messageText. Wall times are printed in local time with milliseconds.
 */
#include "diagnostics/WireLogFormat.h"

#include "language/Language.h"

#include <QString>

#include <cstdio>
#include <ctime>

namespace kolvex {

std::string escapeBytes(std::string_view bytes) {
    std::string result;
    result.reserve(bytes.size());
    // Iterating as unsigned char keeps bytes 0x80..0xFF from going negative, so the range test and
    // %02X work: 0xC3 becomes \xC3.
    for (unsigned char c : bytes) {
        if (c == '\r') {
            result += "\\r";
        } else if (c == '\n') {
            result += "\\n";
        } else if (c == '\\') {
            result += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            result += static_cast<char>(c);
        } else {
            char hex[8];
            // The four characters and the terminator fit in eight bytes.
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            result += hex;
        }
    }
    return result;
}

namespace {

const char* arrow(TraceDirection direction) {
    switch (direction) {
    case TraceDirection::Sent:
        return "> ";
    case TraceDirection::Received:
        return "< ";
    case TraceDirection::Dropped:
        return "x "; // late input, dropped
    case TraceDirection::Event:
        return "= ";
    }
    // Reached only for a value outside the four named directions.
    return "? ";
}

constexpr const char* runningText = QT_TRANSLATE_NOOP("Messages", "probíhá");

// Divides the duration's tick count by 1000: 2500 ticks print as 2.5.
double ms(Clock::Duration duration) {
    return static_cast<double>(duration.count()) / 1000.0;
}

// The system's messages break lines with CR and LF; a header keeps to one line.
std::string oneLine(std::string_view text) {
    std::string result;
    // gap marks a run of spaces or line breaks that follows some text. Runs collapse to one space,
    // and leading or trailing ones vanish: "a\r\n b " gives "a b". Tabs are kept as they are.
    bool gap = false;
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == ' ') {
            gap = !result.empty();
            continue;
        }
        if (gap) result += ' ';
        gap = false;
        result += c;
    }
    return result;
}

} // namespace

std::string formatWireLine(const WireLine& line) {
    char stamp[32];
    // %9.1f right-aligns the time in nine characters: 100.0 becomes "    100.0 ms ".
    std::snprintf(stamp, sizeof stamp, "%9.1f ms ", ms(line.at));
    return stamp + std::string(arrow(line.direction)) + escapeBytes(line.bytes);
}

std::string formatWallTime(std::int64_t wallMs) {
    const std::time_t seconds = static_cast<std::time_t>(wallMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[48];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    // The count n that strftime returns places the milliseconds right after the seconds: 7 ms
    // gives ".007".
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(wallMs % 1000));
    return text;
}

std::string formatResult(const WireEntrySummary& entry) {
    if (entry.running) return messageText(runningText);
    if (!entry.resultCode) return "—";
    const int code = *entry.resultCode;
    // Codes 20..39 get the ERROR# prefix: 22 gives ERROR#22, while 1 stays 1.
    return code >= 20 && code < 40 ? "ERROR#" + std::to_string(code) : std::to_string(code);
}

std::string formatEntryHeader(const WireEntrySummary& entry) {
    std::string header = "== " + formatWallTime(entry.startWallMs) + "  " + entry.name;
    if (!entry.generation.empty()) header += "  " + entry.generation;
    if (!entry.hwVersion.empty() || !entry.fwVersion.empty())
        header += "  HW " + escapeBytes(entry.hwVersion) + " FW " + escapeBytes(entry.fwVersion);
    // Exactly one outcome text follows: running, or the code with an optional message, or the
    // message alone, or the no-result text.
    if (entry.running) {
        header += "  " + messageText(runningText);
    } else if (entry.resultCode) {
        header += "  " + messageText(QT_TRANSLATE_NOOP("Messages", "výsledek %1"),
                                     {QString::number(*entry.resultCode)});
        if (!entry.message.empty()) header += ": " + oneLine(entry.message);
    } else if (!entry.message.empty()) {
        header += "  " + oneLine(entry.message);
    } else {
        header += "  " + messageText(QT_TRANSLATE_NOOP("Messages", "bez výsledku"));
    }
    char duration[48];
    std::snprintf(duration, sizeof duration, "  (%.1f ms)", ms(entry.duration));
    header += duration;
    return header;
}

std::string formatEntry(const WireEntry& entry) {
    std::string text = formatEntryHeader(summarize(entry)) + "\n";
    // A firstLine above zero means earlier lines were not kept; the note then gives that count and
    // omittedBytes.
    if (entry.firstLine > 0)
        text +=
            "   " +
            messageText(QT_TRANSLATE_NOOP("Messages", "(%1 starších řádků, %2 bajtů, se nevešlo do záznamu)"),
                        {QString::number(entry.firstLine), QString::number(entry.omittedBytes)}) +
            "\n";
    for (const WireLine& line : entry.lines)
        text += formatWireLine(line) + "\n";
    return text;
}

} // namespace kolvex
