// What the five driver libraries share behind their entries: a table of open
// connections keyed by handle, and Send, SetConfig, GetConfig, Done and Error
// on top of a transport. Nothing thrown leaves an entry.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "driverlibs/core/Transport.h"

namespace zdrv {

inline constexpr int32_t kDriverVersion = 100;  // 1.00

int32_t VersionEntry(int32_t* version);
// Registers an opened transport under a new non-zero handle.
int32_t InitEntry(int32_t* handle, const std::function<int32_t(std::unique_ptr<Transport>&)>& open);
int32_t SetConfigEntry(int32_t handle, int32_t baud, int32_t timing, int32_t mode);
int32_t GetConfigEntry(int32_t handle, int32_t* baud, int32_t* timing, int32_t* mode);
int32_t SendEntry(int32_t handle, int32_t* request, int32_t* reply, int32_t* extra,
                  int32_t* moduleStatus);
int32_t DoneEntry(int32_t* handle);
int32_t ErrorEntry(int32_t code, int32_t* buffer);

}  // namespace zdrv

// The six entries that are the same in every library; Init is each library's own.
#define ZDRV_COMMON_ENTRIES(NAME)                                                          \
  ZDRIVER_EXPORT int32_t NAME##_Version(int32_t* v) {                                      \
    return zdrv::VersionEntry(v);                                                          \
  }                                                                                        \
  ZDRIVER_EXPORT int32_t NAME##_SetConfig(int32_t h, int32_t a, int32_t b, int32_t c) {    \
    return zdrv::SetConfigEntry(h, a, b, c);                                               \
  }                                                                                        \
  ZDRIVER_EXPORT int32_t NAME##_GetConfig(int32_t h, int32_t* a, int32_t* b, int32_t* c) { \
    return zdrv::GetConfigEntry(h, a, b, c);                                               \
  }                                                                                        \
  ZDRIVER_EXPORT int32_t NAME##_Send(int32_t h, int32_t* rq, int32_t* rp, int32_t* x,      \
                                     int32_t* ms) {                                        \
    return zdrv::SendEntry(h, rq, rp, x, ms);                                              \
  }                                                                                        \
  ZDRIVER_EXPORT int32_t NAME##_Done(int32_t* h) {                                         \
    return zdrv::DoneEntry(h);                                                             \
  }                                                                                        \
  ZDRIVER_EXPORT int32_t NAME##_Error(int32_t code, int32_t* buffer) {                     \
    return zdrv::ErrorEntry(code, buffer);                                                 \
  }
