#include "link/Platform.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace kolvex::platform {

const char* d2xxLibraryName() {
    return "FTD2XX.DLL";
}

void* loadLibrary(const std::string& path) {
    return LoadLibraryA(path.c_str());
}

void* libraryFunction(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

// No serial driver here yet: the converter is reached through D2XX only.
std::unique_ptr<ConverterDriver> createSerialDriver(std::string) {
    return nullptr;
}

} // namespace kolvex::platform
