#pragma once

#include "link/Port.h"

#include <string>

namespace kolvex::test {

enum class FakeD2xxVariant {
    Full,    // all twelve calls
    Partial, // without FT_GetLibraryVersion
    NoIo,    // without FT_Read, FT_Write and FT_GetQueueStatus
};

// Path of the fake driver library of a variant, for D2xxDriver.
std::string fakeD2xxPath(FakeD2xxVariant variant);

// Loads the fake driver library and has it serve the given driver until this is destroyed.
// The real binding loads the same file, so both share the fake's state.
class FakeD2xxLibrary {
public:
    FakeD2xxLibrary(FakeD2xxVariant variant, ConverterDriver& served);
    ~FakeD2xxLibrary();
    FakeD2xxLibrary(const FakeD2xxLibrary&) = delete;
    FakeD2xxLibrary& operator=(const FakeD2xxLibrary&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    void (*attach_)(ConverterDriver*) = nullptr;
};

} // namespace kolvex::test
