// What the five driver libraries share behind their entries: a table of open
// connections keyed by handle, and Send, SetConfig, GetConfig, Done and Error
// on top of a transport. Every entry is noexcept and nothing thrown leaves it.
#pragma once

#include <cstdint>
#include <memory>

#include "driver/ZDriverApi.h"
#include "driverlibs/core/StatusTexts.h"
#include "driverlibs/core/Transport.h"

namespace zdrv {

inline constexpr int32_t kDriverVersion = 100;  // 1.00

// The reply window of a bus scan: both frames' wire time at the rate and the
// module's turnaround.
inline int64_t ScanWindowMicros(int32_t baud, int32_t turnaroundMs) {
  return ScanSilentAddressMicros(baud, turnaroundMs, false);
}

// How long a bus scan on a serial line waits for the first byte of an answer
// after writing the request: the request's wire time, the module's
// turnaround and one character time. A silent address costs no more.
inline int64_t ScanFirstByteMicros(int32_t baud, int32_t turnaroundMs) {
  return ScanSilentAddressMicros(baud, turnaroundMs, true);
}

// Runs f and turns anything thrown into kIoError: nothing crosses an entry.
template <typename F>
int32_t Guarded(F&& f) noexcept {
  try {
    return f();
  } catch (...) {
    return kIoError;
  }
}

// Registers an opened transport under a new non-zero handle.
int32_t AddConnection(int32_t* handle, std::unique_ptr<Transport> transport);

// kOk, or kCannotOpen with "<path>: <reason>" on standard error when
// drivers.ini is there but refused (see devicemap/DriversIni.h): no
// connection is made on a file the drivers cannot trust.
int32_t DriversIniStatus();

// Init: open(std::unique_ptr<Transport>&) opens the library's transport.
template <typename Open>
int32_t InitEntry(int32_t* handle, Open&& open) noexcept {
  if (handle == nullptr) return kBadRequest;
  return Guarded([&]() -> int32_t {
    if (const int32_t ini = DriversIniStatus(); ini != kOk) return ini;
    std::unique_ptr<Transport> transport;
    const int32_t result = open(transport);
    if (result != kOk) return result;
    return AddConnection(handle, std::move(transport));
  });
}

int32_t VersionEntry(int32_t* version) noexcept;
int32_t SetConfigEntry(int32_t handle, int32_t baud, int32_t timing, int32_t mode) noexcept;
int32_t GetConfigEntry(int32_t handle, int32_t* baud, int32_t* timing, int32_t* mode) noexcept;
// Send: the contract's extra value is the reply's tag (byte 3 of the reply).
int32_t SendEntry(int32_t handle, int32_t* request, int32_t* reply, int32_t* tag,
                  int32_t* moduleStatus) noexcept;
int32_t DoneEntry(int32_t* handle) noexcept;
int32_t ErrorEntry(int32_t code, int32_t* buffer) noexcept;

}  // namespace zdrv

// The six entries that are the same in every library; Init is each library's own.
#define ZDRV_COMMON_ENTRIES(NAME)                                                                \
  ZDRIVER_EXPORT int32_t NAME##_Version(int32_t* v) noexcept {                                   \
    return zdrv::VersionEntry(v);                                                                \
  }                                                                                              \
  ZDRIVER_EXPORT int32_t NAME##_SetConfig(int32_t h, int32_t a, int32_t b, int32_t c) noexcept { \
    return zdrv::SetConfigEntry(h, a, b, c);                                                     \
  }                                                                                              \
  ZDRIVER_EXPORT int32_t NAME##_GetConfig(int32_t h, int32_t* a, int32_t* b,                     \
                                          int32_t* c) noexcept {                                 \
    return zdrv::GetConfigEntry(h, a, b, c);                                                     \
  }                                                                                              \
  ZDRIVER_EXPORT int32_t NAME##_Send(int32_t h, int32_t* rq, int32_t* rp, int32_t* tag,          \
                                     int32_t* ms) noexcept {                                     \
    return zdrv::SendEntry(h, rq, rp, tag, ms);                                                  \
  }                                                                                              \
  ZDRIVER_EXPORT int32_t NAME##_Done(int32_t* h) noexcept {                                      \
    return zdrv::DoneEntry(h);                                                                   \
  }                                                                                              \
  ZDRIVER_EXPORT int32_t NAME##_Error(int32_t code, int32_t* buffer) noexcept {                  \
    return zdrv::ErrorEntry(code, buffer);                                                       \
  }
