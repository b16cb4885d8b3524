/*
 * Implements the C entries shared by the driver libraries on top of one table of open connections.
 * AddConnection files an opened transport under a new handle; configuring, sending and closing
 * then look that handle up and return kBadHandle when it is unknown. A send packs the request into
 * a sealed frame, lets the transport exchange it and unpacks the answer. The table has no lock, so
 * calls must come one at a time.
 */
#include "driverlibs/core/DriverCore.h"

#include <map>

#include "devicemap/DriversIni.h"
#include "driver/Cp1250.h"
#include "driverlibs/core/DeviceLookup.h"
#include "driverlibs/core/OpenFailure.h"
#include "driverlibs/core/StatusTexts.h"
#include "driverlibs/core/Trace.h"

namespace zdrv {
namespace {

// The initial values are what GetConfigEntry reports until a SetConfigEntry call succeeds.
struct Connection {
  std::unique_ptr<Transport> transport;
  int32_t baud = 9600;
  int32_t timing = 13;
  int32_t mode = 2;
};

// The library's open connections. Calls never overlap (one caller thread).
struct Table {
  std::map<int32_t, Connection> open;
  int32_t next = 1;
};

Table& Connections() {
  static Table table;
  return table;
}

// The pointer stays valid while other connections come and go, because map nodes do not move;
// erasing this entry ends it.
Connection* Find(int32_t handle) {
  auto it = Connections().open.find(handle);
  return it == Connections().open.end() ? nullptr : &it->second;
}

}  // namespace

int32_t VersionEntry(int32_t* version) noexcept {
  if (version == nullptr) return kBadRequest;
  *version = kDriverVersion;
  return kOk;
}

int32_t DriversIniStatus() {
  const std::string path = DriversIniPath();
  const std::string fault = devicemap::IniFault(path);
  return fault.empty() ? kOk : ReportOpenFailure(path, fault);
}

int32_t AddConnection(int32_t* handle, std::unique_ptr<Transport> transport) {
  Table& t = Connections();
  while (t.next == 0 || t.open.count(t.next)) ++t.next;
  // The counter moves on even after a close: once handle 1 is closed the next is 2, so a late call
  // with 1 gets kBadHandle instead of reaching another connection.
  const int32_t h = t.next++;
  t.open[h].transport = std::move(transport);
  t.open[h].transport->StartTrace(TraceTap(LibraryTraceFile(), h));
  *handle = h;
  return kOk;
}

int32_t SetConfigEntry(int32_t handle, int32_t baud, int32_t timing, int32_t mode) noexcept {
  return Guarded([&] {
    Connection* c = Find(handle);
    if (c == nullptr) return static_cast<int32_t>(kBadHandle);
    const bool scan = mode == kSetConfigScanMode;
    // Checked before the transport is touched, so a negative turnaround leaves the old
    // configuration in force.
    if (scan && timing < 0) return static_cast<int32_t>(kBadConfig);
    // In scan mode the timing value is the module's turnaround in ms, not a timing code.
    const int32_t result = c->transport->Configure(baud, scan ? 1 : timing);
    if (result == kOk) {
      // Both values are set on every successful call, with 0 outside a scan, so a scan's short
      // waits do not carry over into normal exchanges.
      c->transport->SetWindowOverride(scan ? ScanWindowMicros(baud, timing) : 0);
      c->transport->SetFirstByteWait(scan ? ScanFirstByteMicros(baud, timing) : 0);
      c->transport->Trace().Config(baud, timing, mode, c->transport->WindowMicros());
      // Stored only after success, so GetConfigEntry reports the last accepted values; after a
      // scan call, timing holds the turnaround.
      c->baud = baud;
      c->timing = timing;
      c->mode = mode;
    }
    return result;
  });
}

int32_t GetConfigEntry(int32_t handle, int32_t* baud, int32_t* timing, int32_t* mode) noexcept {
  const Connection* c = Find(handle);
  if (c == nullptr) return kBadHandle;
  if (baud == nullptr || timing == nullptr || mode == nullptr) return kBadRequest;
  *baud = c->baud;
  *timing = c->timing;
  *mode = c->mode;
  return kOk;
}

int32_t SendEntry(int32_t handle, int32_t* request, int32_t* reply, int32_t* tag,
                  int32_t* moduleStatus) noexcept {
  return Guarded([&] {
    Connection* c = Find(handle);
    if (c == nullptr) return static_cast<int32_t>(kBadHandle);
    if (request == nullptr || reply == nullptr || tag == nullptr || moduleStatus == nullptr) {
      return static_cast<int32_t>(kBadRequest);
    }
    zframe::Body body{};
    for (int i = 0; i < 8; ++i) {
      // Refused rather than cut to a byte, where 256 would be sent as 0. Only the first eight
      // request slots are read.
      if (request[i] < 0 || request[i] > 255) return static_cast<int32_t>(kBadRequest);
      body[i] = static_cast<uint8_t>(request[i]);
    }
    zframe::Frame answer{};
    const int32_t result = c->transport->Exchange(zframe::Seal(body), answer);
    // On failure the reply, tag and module status keep the caller's values.
    if (result != kOk) return result;
    *moduleStatus = answer[2];
    *tag = answer[3];
    // Answer bytes 4 to 7 fill reply slots 0 to 3; the remaining slots are not written.
    for (int i = 0; i < 4; ++i) reply[i] = answer[4 + i];
    return static_cast<int32_t>(kOk);
  });
}

int32_t DoneEntry(int32_t* handle) noexcept {
  if (handle == nullptr) return kBadRequest;
  auto it = Connections().open.find(*handle);
  if (it == Connections().open.end()) return kBadHandle;
  // The trace belongs to the transport, which the erase destroys, so it must be closed first.
  it->second.transport->Trace().Close();
  Connections().open.erase(it);
  *handle = 0;
  return kOk;
}

int32_t ErrorEntry(int32_t code, int32_t* buffer) noexcept {
  if (buffer == nullptr) return kBadRequest;
  // Set before the text is built, so a failure there leaves an empty text.
  buffer[0] = 0;
  return Guarded([&] {
    const std::string text = cp1250::FromUtf8(StatusText(code));
    size_t i = 0;
    // Stops at 99 characters to keep a slot for the closing zero. The cast keeps codes above 127
    // positive.
    for (; i < text.size() && i < 99; ++i) buffer[i] = static_cast<uint8_t>(text[i]);
    buffer[i] = 0;
    return static_cast<int32_t>(kOk);
  });
}

}  // namespace zdrv
