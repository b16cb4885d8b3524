// The driver binding: loads the driver library of an interface kind, binds
// its seven entries and turns every status code into a text. It is the only
// place that knows library and entry names. One library is bound at a time,
// process-wide; it is used from the user-interface thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// A text as one 8-bit character code per 32-bit element.
using TCharBuffer = std::array<int32_t, 100>;
// The Init parameter block of the connection record.
using TInitParams = std::array<int32_t, 16>;

namespace status {
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kTimeout = 1;
inline constexpr int32_t kRequestNotAssembled = 9;
inline constexpr int32_t kNoDriver = 10;
inline constexpr int32_t kLoadFailedBase = 100;  // + interface kind
inline constexpr int32_t kBadLibraryBase = 110;  // + interface kind
inline constexpr int32_t kUnknownFold = 255;     // non-zero status whose low byte is 0
}  // namespace status

// The driver call contract is kept here, for every caller: DriverInit,
// DriverSetConfig and DriverSend ask the library's Error entry for the text
// of their status (Send: the exchange's status, FoldStatus) whenever it is
// below 100, success included, once. DriverErrorText then answers for that
// status from the text already asked, without a second Error call.

// Loads the library of the kind (unloading a bound one first), binds its
// entries and calls its Init. A failed Init leaves no library loaded; its
// status text stays available to DriverErrorText.
int32_t DriverInit(uint8_t kind, int32_t& handle, const TInitParams& params);
// Why the last DriverInit could not load or bind its library (dlerror()'s
// text, also written to standard error); empty after a successful load.
std::string DriverLoadError();
int32_t DriverSetConfig(uint8_t kind, int32_t handle, int32_t a, int32_t b, int32_t c);
int32_t DriverSend(uint8_t kind, int32_t handle, int32_t* request, int32_t* reply, int32_t& extra,
                   int32_t& moduleStatus);
int32_t DriverDone(uint8_t kind, int32_t& handle);
// The text of a status: codes from 100 up from the binding's own table;
// below 100 the text the last operation with that status got from the bound
// library, or else the library's Error entry; without a library the buffer
// is left as it is.
void DriverErrorText(uint8_t kind, int32_t status, TCharBuffer& buffer);

// The status of one exchange: the driver's result when it is not 0,
// otherwise the module status; a non-zero value whose low byte is 0 becomes
// 255 so that a failure never reads as success.
uint8_t FoldStatus(int32_t driverResult, int32_t moduleStatus);

// Texts are UTF-8 inside the program; the buffer holds Windows-1250 codes.
void TextToBuffer(const std::string& text, TCharBuffer& buffer);
std::string BufferToText(const TCharBuffer& buffer);

// The text of a status: DriverErrorText into a zeroed buffer, then BufferToText.
std::string DriverStatusText(uint8_t kind, int32_t status);

// Where the libraries are loaded from: the running executable's directory, or
// the installed package's private folder (driver/DriverPlaces), unless a test
// points the binding elsewhere. An empty path restores the default.
void SetDriverDirectory(const std::string& directory);
std::string DriverDirectory();

// Library file name of an interface kind (0..4), "" for any other kind.
std::string DriverLibraryFile(uint8_t kind);
