#pragma once

#include "link/Port.h"

#include <string>

namespace kolvex {

// The converter reached through the vendor's D2XX driver library, bound by name at run time.
// Every call answers 18 when the library cannot be loaded and 19 when it lacks the call's
// function, without calling anything. A library that loaded stays loaded for the process's life;
// one that did not is tried again on the next call. Shows no boxes: callers report the statuses.
class D2xxDriver final : public ConverterDriver {
public:
    static constexpr const char* libraryEnvironmentVariable = "KOLVEX_D2XX_LIBRARY";

    // libraryPath empty: the environment variable, else the platform's library name.
    explicit D2xxDriver(std::string libraryPath = {});

    // The name the platform's loader looks for: "FTD2XX.DLL" or "libftd2xx.so".
    static std::string defaultLibraryPath();
    // The path a driver made with this argument would load.
    static std::string resolveLibraryPath(const std::string& libraryPath);
    // Whether the library loads (and stays loaded), for choosing the driver.
    static bool libraryLoads(const std::string& libraryPath = {});

    const std::string& libraryPath() const { return path_; }

    std::string name() const override { return "d2xx"; }
    FtStatus deviceCount(std::uint32_t& count) override;
    FtStatus description(std::uint32_t index, std::string& text) override;
    FtStatus serialNumber(std::uint32_t index, std::string& text) override;
    // The description is cut to 49 characters before the open, as the library receives it.
    FtStatus openByDescription(const std::string& description, std::unique_ptr<Port>& port) override;
    FtStatus libraryVersion(std::uint32_t& version) override;
    // "D2XX, library libftd2xx.so": the library by its file name only.
    std::string describe(const std::string& converterDescription) const override;

private:
    FtStatus listedText(std::uint32_t index, std::uint32_t flags, std::size_t capacity, std::string& text);

    std::string path_;
};

} // namespace kolvex
