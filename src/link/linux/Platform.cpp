/*
 * Linux platform hooks: the D2XX library's file name, dlopen with symbols resolved at once and
 * kept local, dlsym lookup, and serial driver creation.
 */
#include "link/Platform.h"

#include "link/linux/SerialDriver.h"

#include <dlfcn.h>

namespace kolvex::platform {

const char* d2xxLibraryName() {
    return "libftd2xx.so";
}

void* loadLibrary(const std::string& path) {
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* libraryFunction(void* library, const char* name) {
    return dlsym(library, name);
}

std::unique_ptr<ConverterDriver> createSerialDriver(std::string port) {
    // A named port gives a driver listing only that tty.
    if (!port.empty()) return SerialDriver::forPort(std::move(port));
    return std::make_unique<SerialDriver>();
}

} // namespace kolvex::platform
