// A preset file (.r30, .r40, .r50) opened over a grid: a refused file changes nothing, a loaded one
// saves to bytes that load back to the same grid, also through the disk.
#include "FuzzSupport.h"

#include "presets/PresetFile.h"
#include "presets/PresetGrid.h"

#include <QString>

using namespace kolvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no byte to pick the generation.
    if (size < 1) return 0;
    // The first byte only picks the generation; the file is the bytes after it.
    const Generation generation = allGenerations[data[0] % 3];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const PresetGrid before = settingsDefaultPresets(generation);
    PresetGrid grid = before;
    const PresetFileLoad load = applyPresetFile(bytes, grid);
    if (load.status != PresetFileStatus::Loaded) {
        // A refused file must leave every cell at its default. TooLarge may be reported only for
        // files above presetFileSizeLimit.
        FUZZ_REQUIRE(grid == before);
        FUZZ_REQUIRE(load.status != PresetFileStatus::TooLarge || bytes.size() > presetFileSizeLimit);
        return 0;
    }
    FUZZ_REQUIRE(load.cellsRead >= 0 && load.cellsRead <= grid.cellCount());
    // A loaded file holds at least one record more than the cells it read, so 10 cells read need
    // 11 records.
    FUZZ_REQUIRE(bytes.size() >= presetRecordSize * std::size_t(load.cellsRead + 1));
    // Loading a file must never change the grid's PWM bounds.
    FUZZ_REQUIRE(grid.pwmMin() == before.pwmMin() && grid.pwmMax() == before.pwmMax());

    const std::string saved = presetFileBytes(grid);
    // Saving writes every cell, plus one extra record.
    FUZZ_REQUIRE(saved.size() == presetRecordSize * std::size_t(grid.cellCount() + 1));
    // The reload starts from the defaults, not from grid, so it must set every cell itself to come
    // out equal.
    PresetGrid reloaded = before;
    const PresetFileLoad again = applyPresetFile(saved, reloaded);
    FUZZ_REQUIRE(again.status == PresetFileStatus::Loaded && again.cellsRead == grid.cellCount());
    FUZZ_REQUIRE(reloaded == grid);
    // The save must be stable: saving the reloaded grid gives the same bytes again.
    FUZZ_REQUIRE(presetFileBytes(reloaded) == saved);

    const QString path = QString::fromStdString(
        fuzz::scratchPath("presets" + std::string(".r") + std::string(nameSuffix(generation))));
    // The disk round trip saves the grid, then opens the file into a fresh copy of the defaults.
    // The open must find the file, load it and give no refusal text.
    FUZZ_REQUIRE(savePresetFile(path, grid).ok);
    PresetGrid opened = before;
    const PresetFileOpen open = openPresetFile(path, opened);
    FUZZ_REQUIRE(!open.notFound && open.load.status == PresetFileStatus::Loaded);
    FUZZ_REQUIRE(opened == grid);
    FUZZ_REQUIRE(presetOpenRefusal(path, open).empty());
    return 0;
}
