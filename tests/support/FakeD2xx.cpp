/*
 * Builds the path of a fake libftd2xx.so from KOLVEX_FAKE_D2XX_DIR and a variant's folder;
 * FakeD2xxLibrary loads that file and hands its kolvexFakeD2xxAttach the driver to serve, and its
 * destructor detaches it by passing null.
 */
#include "support/FakeD2xx.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace kolvex::test {

// Any variant other than Full or Partial, so NoIo, maps to the noio folder.
std::string fakeD2xxPath(FakeD2xxVariant variant) {
    const char* folder = variant == FakeD2xxVariant::Full      ? "full"
                         : variant == FakeD2xxVariant::Partial ? "partial"
                                                               : "noio";
    return std::string(KOLVEX_FAKE_D2XX_DIR) + "/" + folder + "/libftd2xx.so";
}

FakeD2xxLibrary::FakeD2xxLibrary(FakeD2xxVariant variant, ConverterDriver& served)
    : path_(fakeD2xxPath(variant)) {
    // Kept loaded, as the binding keeps it: the fake's state must outlive this object.
    void* handle = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A failed load or lookup only marks the test failed and leaves attach_ null, so the
    // destructor then does nothing.
    if (!handle) {
        ADD_FAILURE() << "cannot load " << path_ << ": " << dlerror();
        return;
    }
    attach_ = reinterpret_cast<void (*)(ConverterDriver*)>(dlsym(handle, "kolvexFakeD2xxAttach"));
    if (!attach_) {
        ADD_FAILURE() << path_ << " lacks kolvexFakeD2xxAttach";
        return;
    }
    attach_(&served);
}

FakeD2xxLibrary::~FakeD2xxLibrary() {
    if (attach_) attach_(nullptr);
}

} // namespace kolvex::test
