#pragma once

#include "link/Port.h"
#include "link/WireRecorder.h"

namespace kolvex {

// The converter driver as the operations see it: every opening and closing of the converter goes
// into the wire log beside the bytes, so that the converter search, which sends none, shows too.
class RecordingDriver final : public ConverterDriver {
public:
    RecordingDriver(ConverterDriver& inner, WireRecorder& recorder)
        : inner_(inner)
        , recorder_(recorder) {}

    std::string name() const override { return inner_.name(); }
    FtStatus deviceCount(std::uint32_t& count) override { return inner_.deviceCount(count); }
    FtStatus description(std::uint32_t index, std::string& text) override {
        return inner_.description(index, text);
    }
    FtStatus serialNumber(std::uint32_t index, std::string& text) override {
        return inner_.serialNumber(index, text);
    }
    FtStatus openByDescription(const std::string& description, std::unique_ptr<Port>& port) override;
    FtStatus libraryVersion(std::uint32_t& version) override { return inner_.libraryVersion(version); }
    std::string describe(const std::string& converterDescription) const override {
        return inner_.describe(converterDescription);
    }
    std::string openHint() const override { return inner_.openHint(); }
    bool openRefusedInUse() const override { return inner_.openRefusedInUse(); }
    std::string watchedPath() const override { return inner_.watchedPath(); }

private:
    ConverterDriver& inner_;
    WireRecorder& recorder_;
};

} // namespace kolvex
