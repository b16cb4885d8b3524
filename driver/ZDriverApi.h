// The binary interface of the driver libraries: seven C entries per library,
// named after the library (ZCOM380_Init, ZQR1380_Send, ...). The binding and
// every driver library include this one header, so they cannot disagree.
#pragma once

#include <cstdint>

#if defined(__GNUC__)
#define ZDRIVER_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define ZDRIVER_EXPORT extern "C"
#endif

// Number of 32-bit slots of the Send request and reply and of a text buffer.
inline constexpr int kDriverSlots = 100;
// Number of 32-bit slots of the Init parameter block.
inline constexpr int kInitParamSlots = 16;
// Slot of the Init block of the LAN kind that holds the high 32 bits of the
// IP text's address on a 64-bit platform (slot 0 holds the low 32 bits).
inline constexpr int kInitIpHighSlot = 15;

// SetConfig's fourth value: the program's constant 2 asks for the reply window
// of the timing value; 3 asks for a bus scan's short window, the timing value
// being the module's turnaround in ms (see ScanSilentAddressMicros).
inline constexpr int32_t kSetConfigMode = 2;
inline constexpr int32_t kSetConfigScanMode = 3;

// The wait of a bus scan's short window for an address where nothing
// answers. On a serial line: the request's ten bytes on the wire, the
// turnaround and one character time (10 bits each), the time by which the
// first byte of an answer must have come. Over UDP, whose converter sends the
// answer as one datagram: both frames' wire time and the turnaround.
inline int64_t ScanSilentAddressMicros(int32_t baud, int32_t turnaroundMs, bool serialLine) {
  const int64_t characters = serialLine ? 11 : 20;
  return (baud > 0 ? characters * 10 * 1000000 / baud : 0) + int64_t{turnaroundMs} * 1000;
}

extern "C" {
// Version (version out).
using TZVersionProc = int32_t (*)(int32_t* version);
// Init of kinds 0 and 1 (handle out, COM port number or ISA base address).
using TZInitValueProc = int32_t (*)(int32_t* handle, int32_t value);
// Init of kinds 2 and 3 (handle out).
using TZInitPlainProc = int32_t (*)(int32_t* handle);
// Init of kind 4 (handle out, block of kInitParamSlots slots).
using TZInitBlockProc = int32_t (*)(int32_t* handle, int32_t* block);
// SetConfig (handle, baud rate in Bd, timing value, constant 2).
using TZSetConfigProc = int32_t (*)(int32_t handle, int32_t baud, int32_t timing, int32_t mode);
// GetConfig (handle, baud rate out, timing value out, mode out).
using TZGetConfigProc = int32_t (*)(int32_t handle, int32_t* baud, int32_t* timing, int32_t* mode);
// Send (handle, request[100], reply[100], extra value out, module status out).
using TZSendProc = int32_t (*)(int32_t handle, int32_t* request, int32_t* reply, int32_t* extra,
                               int32_t* moduleStatus);
// Done (handle in/out).
using TZDoneProc = int32_t (*)(int32_t* handle);
// Error (status code 0..99, text buffer[100] out).
using TZErrorProc = int32_t (*)(int32_t code, int32_t* buffer);
}

// Splits a pointer into the two 32-bit slots of the LAN Init block.
inline void StorePointerInBlock(int32_t* block, const void* p) {
  const auto v = reinterpret_cast<std::uintptr_t>(p);
  block[0] = static_cast<int32_t>(static_cast<uint32_t>(v & 0xFFFFFFFFu));
  block[kInitIpHighSlot] = static_cast<int32_t>(static_cast<uint32_t>((uint64_t{v} >> 32)));
}

// Joins the two 32-bit slots of the LAN Init block into a pointer.
inline const char* PointerFromBlock(const int32_t* block) {
  const uint64_t v = uint64_t{static_cast<uint32_t>(block[0])} |
                     (uint64_t{static_cast<uint32_t>(block[kInitIpHighSlot])} << 32);
  return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(v));
}
