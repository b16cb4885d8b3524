// One command to the module and its reply, through the bound driver's Send
// entry, and the command set of the module.
#pragma once

#include <array>
#include <cstdint>

// Request and reply arrays of the driver's Send entry; elements 0..7 of the
// request and 0..3 of the reply are used.
using TCommandRequest = std::array<int32_t, 100>;
using TCommandReply = std::array<int32_t, 100>;

// Parameter bytes 1 to 5 of a command; element 0 is parameter byte 1.
using TCommandBytes = std::array<uint8_t, 5>;

// The command set.
namespace cmd {
inline constexpr uint8_t ReadChannel = 0;
inline constexpr uint8_t WriteChannel = 1;
inline constexpr uint8_t ReadStatus = 100;
inline constexpr uint8_t ClearStatus = 101;
inline constexpr uint8_t ReadRegister = 102;
inline constexpr uint8_t WriteRegister = 103;
inline constexpr uint8_t Identify = 200;
}  // namespace cmd

// Sub-codes of ReadChannel / WriteChannel beyond the analog inputs 0..5.
namespace channel {
inline constexpr uint8_t kThermometer = 16;
inline constexpr uint8_t kDigital = 64;
}  // namespace channel

// Sends one command and waits for the driver to return. With handle 0 it
// returns at once and leaves bytes and status as given. On status 0 the reply
// replaces the bytes; on any other status the bytes are all 0.
void SendCommand(uint8_t kind, int32_t handle, uint8_t address, uint8_t command, uint8_t subCode,
                 TCommandBytes& bytes, uint8_t& status);
