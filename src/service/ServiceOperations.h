#pragma once

#include "image/ConfigurationLayout.h"
#include "language/Generation.h"
#include "link/ModuleOperation.h"
#include "service/EepromTable.h"

#include <QtGlobal>

#include <optional>
#include <string_view>

namespace kolvex {

inline constexpr std::string_view markerDamagedQuestion =
    QT_TRANSLATE_NOOP("Messages", "Zjištěno poškození datové oblasti v EEPROM !!! Opravit?");

struct ServiceReadResult {
    ModuleOperationOutcome operation;
    std::optional<Generation> generation; // the table's: the page's, or the identified module's
    std::optional<EepromTable> table;     // set when the read was accepted (codes 5 and 9)
    std::uint8_t markerReference = 0;
};

// "Service read": the READ of the generation, the accepted addresses put into a copy of table (the
// cells the reply does not reach keep their text), then the data-area marker check; a damaged marker
// raises the repair question (code 9 when repaired, else 5). Without a generation it is the
// identified module's (30 for hardware no page supports).
ServiceReadResult runServiceRead(OperationContext& context, std::optional<Generation> generation,
                                 EepromTable table);

// The module answers the service write with these tokens whatever its generation.
inline constexpr WriteTokens serviceWriteTokens{"ERVER", "ERCRC", "OKWRT"};

// The service write's exchange inside an identified operation: "WRITE" CR, the frame only after an
// answer holding "OK", the answer judged with serviceWriteTokens (6 when written).
std::uint8_t serviceWriteExchange(FrameExchange& link, std::string_view frame);

// "Service write": the exchange above on a module of the generation (30 for another).
ModuleOperationOutcome runServiceWrite(OperationContext& context, Generation generation,
                                       std::string_view frame);

} // namespace kolvex
