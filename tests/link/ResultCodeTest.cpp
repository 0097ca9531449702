/*
 * Checks the result-code table against the three places that report a code: the message box's text
 * and kind, the process exit status, and the wire log's result mark. The first test walks every
 * byte value from 0 to 255 and compares each one with its row from findResultCode, or with plain
 * fallbacks where no row exists. The second test pins the exit status, the success flag and the
 * module-reached flag of named codes.
 */
#include "link/ResultCode.h"
#include "link/ResultMessages.h"
#include "diagnostics/WireLogFormat.h"

#include <gtest/gtest.h>

#include <string>

using namespace kolvex;

// What the message box, the exit status and the wire log say of every code agrees with its row.
TEST(ResultCodeTable, EveryCodeAgreesInItsMessageExitStatusAndWireMark) {
    for (int code = 0; code <= 255; ++code) {
        const std::string where = "code " + std::to_string(code);
        const ResultMessage message = resultMessage(static_cast<std::uint8_t>(code), std::nullopt);
        // A finished entry (running false) that carries the code makes formatResult give the mark
        // the wire log shows for that result.
        WireEntrySummary entry;
        entry.running = false;
        entry.resultCode = code;
        const std::string mark = formatResult(entry);
        const ResultCodeInfo* info = findResultCode(code);
        // A code with no row gets a plain box with empty text, exits with its own number and is
        // marked as that bare number.
        if (!info) {
            EXPECT_EQ(message.kind, BoxKind::Plain) << where;
            EXPECT_EQ(message.text, "") << where;
            EXPECT_EQ(resultExitStatus(code), code) << where;
            EXPECT_EQ(mark, std::to_string(code)) << where;
            continue;
        }
        EXPECT_EQ(info->code, code) << where;
        EXPECT_EQ(message.kind, info->kind) << where;
        const std::string numbered = "ERROR#" + std::to_string(code);
        // A numbered row's text begins "ERROR#<code> - " and its mark is "ERROR#<code>"; an
        // unnumbered row's mark is the bare number.
        EXPECT_EQ(message.text.starts_with(numbered + " - "), info->numbered) << where;
        EXPECT_EQ(mark, info->numbered ? numbered : std::to_string(code)) << where;
        // Success is an information box and exit status 0; an ERROR# exits with its own code.
        EXPECT_EQ(info->success, info->kind == BoxKind::Information) << where;
        EXPECT_EQ(info->success, resultExitStatus(code) == 0) << where;
        if (info->numbered) {
            EXPECT_EQ(resultExitStatus(code), code) << where;
        }
        // No failure may count as having reached the module.
        EXPECT_TRUE(info->success || !info->reachedModule) << where;
    }
}

TEST(ResultCodeTable, TheCommandsExitStatusesAndWhatReachedTheModule) {
    struct Case {
        ResultCode code;
        int exitStatus;
        bool success;
        bool reachedModule;
    };
    using R = ResultCode;
    const std::vector<Case> cases{
        {R::UnknownError, 1, false, false},         {R::ConfigurationRead, 0, true, false},
        {R::ConfigurationWritten, 0, true, true},   {R::PresetsRead, 0, true, false},
        {R::PresetsWritten, 0, true, true},         {R::EepromRead, 0, true, false},
        {R::EepromWritten, 0, true, true},          {R::FirmwareWritten, 0, true, true},
        {R::TableRepaired, 0, true, false},         {R::ModuleDetected, 0, true, false},
        {R::NotIdentified, 20, false, false},       {R::TransferToConverterFailed, 23, false, false},
        {R::ConverterOpenFailed, 24, false, false}, {R::FirmwareTooNew, 34, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resultExitStatus(c.code), c.exitStatus) << int(c.code);
        EXPECT_EQ(isSuccessCode(c.code), c.success) << int(c.code);
        EXPECT_EQ(reachedModule(c.code), c.reachedModule) << int(c.code);
    }
}
