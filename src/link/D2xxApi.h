#pragma once

#include "link/FtStatus.h"

#include <cstddef>
#include <cstdint>

// The twelve calls of the converter's driver library as we bind them at run time, declared here
// from their published argument lists. Handles are pointer-sized; ULONG and DWORD are 32 bits.

#ifdef _WIN32
#define KOLVEX_D2XX_CALL __stdcall
#else
#define KOLVEX_D2XX_CALL
#endif

namespace kolvex::d2xx {

using Handle = void*;

inline constexpr std::uint32_t listNumberOnly = 0x80000000;
inline constexpr std::uint32_t listByIndex = 0x40000000;
inline constexpr std::uint32_t openBySerialNumber = 1;
inline constexpr std::uint32_t openByDescription = 2;

// Buffer sizes the library fills in the list calls, and the longest name passed to the open.
inline constexpr std::size_t descriptionChars = 64;
inline constexpr std::size_t serialChars = 16;
inline constexpr std::size_t openNameChars = 49;

using ListDevicesFn = FtStatus(KOLVEX_D2XX_CALL*)(void* arg1, void* arg2, std::uint32_t flags);
using OpenExFn = FtStatus(KOLVEX_D2XX_CALL*)(void* arg1, std::uint32_t flags, Handle* handle);
using CloseFn = FtStatus(KOLVEX_D2XX_CALL*)(Handle handle);
using ReadFn = FtStatus(KOLVEX_D2XX_CALL*)(Handle handle, void* buffer, std::uint32_t bytesToRead,
                                           std::uint32_t* bytesRead);
using WriteFn = FtStatus(KOLVEX_D2XX_CALL*)(Handle handle, void* buffer, std::uint32_t bytesToWrite,
                                            std::uint32_t* bytesWritten);
using SetBaudRateFn = FtStatus(KOLVEX_D2XX_CALL*)(Handle handle, std::uint32_t baudRate);
using SetDataCharacteristicsFn = FtStatus(KOLVEX_D2XX_CALL*)(Handle handle, std::uint8_t wordLength,
                                                             std::uint8_t stopBits, std::uint8_t parity);
using SetFlowControlFn = FtStatus(KOLVEX_D2XX_CALL*)(Handle handle, std::uint16_t flowControl,
                                                     std::uint8_t xon, std::uint8_t xoff);
using SetTimeoutsFn = FtStatus(KOLVEX_D2XX_CALL*)(Handle handle, std::uint32_t readTimeout,
                                                  std::uint32_t writeTimeout);
using GetQueueStatusFn = FtStatus(KOLVEX_D2XX_CALL*)(Handle handle, std::uint32_t* rxBytes);
using GetDriverVersionFn = FtStatus(KOLVEX_D2XX_CALL*)(Handle handle, std::uint32_t* version);
using GetLibraryVersionFn = FtStatus(KOLVEX_D2XX_CALL*)(std::uint32_t* version);

// The exported names, in the order of Function.
enum class Function {
    ListDevices,
    OpenEx,
    Close,
    Read,
    Write,
    SetBaudRate,
    SetDataCharacteristics,
    SetFlowControl,
    SetTimeouts,
    GetQueueStatus,
    GetDriverVersion,
    GetLibraryVersion,
};
inline constexpr std::size_t functionCount = 12;

inline constexpr const char* functionNames[functionCount] = {
    "FT_ListDevices",
    "FT_OpenEx",
    "FT_Close",
    "FT_Read",
    "FT_Write",
    "FT_SetBaudRate",
    "FT_SetDataCharacteristics",
    "FT_SetFlowControl",
    "FT_SetTimeouts",
    "FT_GetQueueStatus",
    "FT_GetDriverVersion",
    "FT_GetLibraryVersion",
};

} // namespace kolvex::d2xx
