#pragma once

#include <cstdint>

namespace kolvex {

// Status of a converter call: 0 success, 1..17 the driver library's own codes,
// 18 and 19 added by our run-time binding.
using FtStatus = std::uint32_t;

inline constexpr FtStatus FtOk = 0;
inline constexpr FtStatus FtInvalidHandle = 1;
inline constexpr FtStatus FtDeviceNotFound = 2;
inline constexpr FtStatus FtDeviceNotOpened = 3;
inline constexpr FtStatus FtIoError = 4;
inline constexpr FtStatus FtInvalidParameter = 6;
inline constexpr FtStatus FtOtherError = 17;
inline constexpr FtStatus FtLibraryMissing = 18;
inline constexpr FtStatus FtFunctionMissing = 19;

} // namespace kolvex
