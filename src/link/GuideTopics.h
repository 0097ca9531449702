#pragma once

#include "link/FtStatus.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex {

// Where the guide explains a message the user can see: "error-NN" for a result code's message,
// "d2xx-N" for a converter call's status box.
struct GuideTopic {
    QString anchor;
    std::string code; // as the guide names it: "ERROR#21", "D2XX 4"; code 0 has no number shown
};

// Every result code whose message is an error box, from the result-code table.
std::vector<int> errorResultCodes();
// Every converter status that has a box text (1..19).
std::vector<FtStatus> visibleD2xxStatuses();

GuideTopic resultCodeTopic(int code);
GuideTopic d2xxTopic(FtStatus status);
// The driver interface's name of a status ("FT_IO_ERROR"); empty for the binding's own 18 and 19.
std::string d2xxStatusName(FtStatus status);

// The topic of a box's text: a result message or a converter call's status box; none for others.
std::optional<GuideTopic> topicOfBox(std::string_view text);

// A code as a user types it: 21, ERROR#21, error-21, D2XX 4, D2XX4, d2xx-4, FT_IO_ERROR, 4 after
// "D2XX"; none when it names no entry.
std::optional<GuideTopic> topicOfCode(std::string_view code);

} // namespace kolvex
