/*
 * Windows side of the link platform layer. It names the D2XX library, loads libraries and looks up
 * their functions through LoadLibraryA and GetProcAddress, and makes the COM-port serial driver,
 * bound to the given port or default when no port is named.
 */
#include "link/Platform.h"

#include "link/windows/ComPortDriver.h"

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

std::unique_ptr<ConverterDriver> createSerialDriver(std::string port) {
    if (!port.empty()) return ComPortDriver::forPort(std::move(port));
    return std::make_unique<ComPortDriver>();
}

} // namespace kolvex::platform
