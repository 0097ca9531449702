// An EEPROM dump file: refused whole when shorter than 768 bytes (or far too large); a loaded one
// keeps the text of each of its first 256 records,
// saves and loads back equal, and gives a service write frame or names the first cell that is no byte.
#include "FuzzSupport.h"

#include "service/EepromDumpFile.h"
#include "service/EepromTable.h"

#include <cctype>

using namespace kolvex;

namespace {

bool wholeByte(const std::string& cell) {
    return cell.size() == 2 && std::isxdigit(static_cast<unsigned char>(cell[0])) &&
           std::isxdigit(static_cast<unsigned char>(cell[1]));
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::scratchPath("dump.e40");
    fuzz::writeScratch(path, bytes);
    const DumpLoad load = loadEepromDump(path);
    if (size < dumpFileSize || size > static_cast<std::size_t>(dumpFileSizeLimit)) {
        FUZZ_REQUIRE(!load.table);
        FUZZ_REQUIRE(load.error.find(path) != std::string::npos);
        return 0;
    }
    FUZZ_REQUIRE(load.table && load.error.empty());
    const EepromTable& table = *load.table;

    // Each record gives the cell its count names (at most the two characters there are).
    const std::string content = dumpContent(table);
    FUZZ_REQUIRE(content.size() == dumpFileSize);
    for (int address = 0; address < EepromTable::size; ++address) {
        const std::string_view record = bytes.substr(address * dumpRecordSize, dumpRecordSize);
        const std::size_t count = std::min<std::size_t>(static_cast<unsigned char>(record[0]), 2);
        FUZZ_REQUIRE(table.cell(address) == record.substr(1, count));
        const std::string_view written = std::string_view(content).substr(address * dumpRecordSize, 3);
        FUZZ_REQUIRE(static_cast<unsigned char>(written[0]) == count);
        FUZZ_REQUIRE(written.substr(1, count) == record.substr(1, count));
    }

    const std::string copy = fuzz::scratchPath("copy.e40");
    FUZZ_REQUIRE(saveEepromDump(copy, table).empty());
    const DumpLoad again = loadEepromDump(copy);
    FUZZ_REQUIRE(again.table && *again.table == table);

    for (Generation generation : allGenerations) {
        const ServiceFrame frame = serviceWriteFrame(table, generation);
        int firstBad = -1;
        for (int address = 1; address <= EepromTable::writtenCount && firstBad < 0; ++address)
            if (!wholeByte(table.cell(address))) firstBad = address;
        FUZZ_REQUIRE(frame.badAddress == firstBad);
        if (!frame.ok()) {
            FUZZ_REQUIRE(frame.frame.empty() && !frame.refusal.empty());
            continue;
        }
        FUZZ_REQUIRE(frame.frame.size() == 2 * (3 + EepromTable::writtenCount + 1) + 1);
        FUZZ_REQUIRE(frame.frame.back() == '\r');
        for (int address = 1; address <= EepromTable::writtenCount; ++address)
            FUZZ_REQUIRE(frame.frame.substr(6 + 2 * (address - 1), 2) == upper(table.cell(address)));
    }
    return 0;
}
