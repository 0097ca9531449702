/*
 * Maps messages the user sees, or codes the user types, to guide anchors. The lists of codes come
 * from the result-message table and the status-suffix table rather than being held here. A box is
 * matched by a result message's first line or by a status suffix. Typed codes are parsed in three
 * forms.
 */
#include "link/GuideTopics.h"

#include "link/D2xxStatus.h"
#include "link/ResultMessages.h"

#include <QRegularExpression>

#include <array>

namespace kolvex {

namespace {

// The driver interface's status names, by status.
constexpr std::array<std::string_view, 18> d2xxNames{
    "FT_OK",
    "FT_INVALID_HANDLE",
    "FT_DEVICE_NOT_FOUND",
    "FT_DEVICE_NOT_OPENED",
    "FT_IO_ERROR",
    "FT_INSUFFICIENT_RESOURCES",
    "FT_INVALID_PARAMETER",
    "FT_INVALID_BAUD_RATE",
    "FT_DEVICE_NOT_OPENED_FOR_ERASE",
    "FT_DEVICE_NOT_OPENED_FOR_WRITE",
    "FT_FAILED_TO_WRITE_DEVICE",
    "FT_EEPROM_READ_FAILED",
    "FT_EEPROM_WRITE_FAILED",
    "FT_EEPROM_ERASE_FAILED",
    "FT_EEPROM_NOT_PRESENT",
    "FT_EEPROM_NOT_PROGRAMMED",
    "FT_INVALID_ARGS",
    "FT_OTHER_ERROR",
};

// The full range of an 8-bit result code.
constexpr int highestCode = 255;

} // namespace

std::vector<int> errorResultCodes() {
    std::vector<int> codes;
    for (int code = 0; code <= highestCode; ++code) {
        const ResultMessage message = resultMessage(static_cast<std::uint8_t>(code), std::nullopt);
        // A code counts only if it gives an error box with a non-empty text.
        if (message.kind == BoxKind::Error && !message.text.empty()) codes.push_back(code);
    }
    return codes;
}

std::vector<FtStatus> visibleD2xxStatuses() {
    std::vector<FtStatus> statuses;
    // Counts up from 1 until the status text comes back empty, which the suffix table makes happen
    // at 20.
    for (FtStatus status = 1; !d2xxStatusText("", status).empty(); ++status)
        statuses.push_back(status);
    return statuses;
}

GuideTopic resultCodeTopic(int code) {
    // Code 0 is named "0"; any other code is named like "ERROR#21".
    return {QStringLiteral("error-%1").arg(code),
            code == 0 ? std::string("0") : "ERROR#" + std::to_string(code)};
}

GuideTopic d2xxTopic(FtStatus status) {
    return {QStringLiteral("d2xx-%1").arg(status), "D2XX " + std::to_string(status)};
}

std::string d2xxStatusName(FtStatus status) {
    // Statuses 18 and 19 lie beyond the names table and give an empty name.
    return status < d2xxNames.size() ? std::string(d2xxNames[status]) : std::string();
}

std::optional<GuideTopic> topicOfBox(std::string_view text) {
    // Result messages are tried before status boxes, and the first code whose head starts the text
    // wins.
    for (int code : errorResultCodes()) {
        const std::string message = resultMessage(static_cast<std::uint8_t>(code), std::nullopt).text;
        // Code 30 ends with the page's version, 23 and 24 may carry a note: the head decides.
        const std::string head = message.substr(0, message.find_first_of("\r\n"));
        if (text.starts_with(head)) return resultCodeTopic(code);
    }
    // A status box: the call's name directly followed by the status's suffix.
    std::optional<GuideTopic> found;
    std::size_t longest = 0;
    for (FtStatus status : visibleD2xxStatuses()) {
        const std::string suffix = d2xxStatusText("", status);
        // The longest suffix the text ends with wins, so a suffix that is the tail of a longer one
        // cannot claim that longer one's box.
        if (text.ends_with(suffix) && suffix.size() > longest) {
            longest = suffix.size();
            found = d2xxTopic(status);
        }
    }
    return found;
}

std::optional<GuideTopic> topicOfCode(std::string_view given) {
    // Surrounding whitespace is trimmed first.
    const QString code = QString::fromUtf8(given.data(), qsizetype(given.size())).trimmed();
    // Accepts "21", "ERROR#21" and "error- 21" in any case, with one to three digits.
    static const QRegularExpression resultForm(QStringLiteral("^(?:(?:ERROR#|error-)\\s*)?(\\d{1,3})$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression d2xxForm(QStringLiteral("^D2XX[\\s-]*(\\d{1,3})$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (const auto match = resultForm.match(code); match.hasMatch()) {
        const int number = match.captured(1).toInt();
        for (int known : errorResultCodes())
            if (known == number) return resultCodeTopic(number);
        // A number in result form that is not an error code gives no topic. It is not tried as a
        // status.
        return std::nullopt;
    }
    if (const auto match = d2xxForm.match(code); match.hasMatch()) {
        // Accepts "D2XX4", "d2xx-4" and "D2XX 4".
        const FtStatus number = match.captured(1).toUInt();
        for (FtStatus known : visibleD2xxStatuses())
            if (known == number) return d2xxTopic(number);
        return std::nullopt;
    }
    const std::string upper = code.toUpper().toStdString();
    for (FtStatus status : visibleD2xxStatuses())
        if (status < d2xxNames.size() && d2xxNames[status] == upper) return d2xxTopic(status);
    return std::nullopt;
}

} // namespace kolvex
