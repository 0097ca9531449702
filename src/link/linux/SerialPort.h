#pragma once

#include "link/Port.h"
#include "link/SerialLineSettings.h"
#include "link/linux/SerialDiscovery.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kolvex {

inline constexpr const char* serialUdevRuleFile = "70-kolvex-usblnk.rules";
inline constexpr std::uint32_t serialMinWriteWaitMs = 1000;

// Opens the device as D2XX opens its converter: exclusively (TIOCEXCL and flock), raw, with the
// settings the memory holds for it, input from before the open dropped. On failure reason holds the
// reason in the run's language and the status is the one D2XX would give; inUse, where given, tells
// whether another program holds the device.
FtStatus openSerialPort(const SerialDevice& device, std::shared_ptr<SerialLineMemory> memory,
                        std::unique_ptr<Port>& port, std::string& reason, bool* inUse = nullptr);

} // namespace kolvex
