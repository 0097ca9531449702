#pragma once

#include "link/Port.h"

#include <memory>
#include <string>

// What differs between the platforms below the drivers: each platform's folder (link/linux/,
// link/windows/) defines these, and the build picks the folder.
namespace kolvex::platform {

// The D2XX library's file name as the platform's loader looks for it: "libftd2xx.so", "FTD2XX.DLL".
const char* d2xxLibraryName();
// The library loaded by path or name, null when it cannot be loaded. Never unloaded.
void* loadLibrary(const std::string& path);
// The library's exported function, null when it lacks it.
void* libraryFunction(void* library, const char* name);

// The platform's serial driver: every converter on a serial node, or only port when one is named;
// null where the platform has none.
std::unique_ptr<ConverterDriver> createSerialDriver(std::string port);

} // namespace kolvex::platform
