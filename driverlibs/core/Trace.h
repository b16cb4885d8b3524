// The traffic trace of one connection: one line per event in the file that
// QR360_TRACE names, or else file= in the [trace] section of drivers.ini. With
// neither, the trace is off and every call returns at once. A line that
// cannot be written never fails an exchange.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "trace/TraceFile.h"
#include "trace/TraceLine.h"
#include "wire/Frame.h"

namespace zdrv {

using TraceFields = std::vector<std::pair<std::string, std::string>>;

class TraceTap {
 public:
  TraceTap() = default;  // off
  TraceTap(trace::TraceFile* file, int32_t handle) : file_(file), handle_(handle) {}

  bool On() const { return file_ != nullptr; }

  // link: "serial" or "udp", with the device or the converter's address.
  void Open(const std::string& link, const TraceFields& fields) const {
    if (On()) Write(trace::Event::Open, link, nullptr, 0, fields);
  }
  void Reopen(const std::string& device) const {
    if (On()) Write(trace::Event::Reopen, {}, nullptr, 0, {{"device", device}});
  }
  void Close() const {
    if (On()) Write(trace::Event::Close, {}, nullptr, 0, {});
  }
  // SetConfig's rate, timing value and mode, and the reply window they give.
  void Config(int32_t baud, int32_t timing, int32_t mode, int64_t windowMicros) const;
  void Tx(const zframe::Frame& request) const {
    if (On()) Write(trace::Event::Tx, {}, request.data(), request.size(), {});
  }
  void Rx(trace::Verdict verdict, const zframe::Frame& frame) const {
    if (On()) Write(trace::Event::Rx, trace::VerdictName(verdict), frame.data(), frame.size(), {});
  }
  void Noise(const uint8_t* data, size_t size) const {
    if (On() && size > 0) Write(trace::Event::Noise, {}, data, size, {});
  }
  // Bytes a serial line's search dropped: a stretch of ten that begins with
  // the request's address and command is a damaged frame (rx bad-crc), the
  // rest is noise.
  void Dropped(const zframe::Frame& request, const std::vector<uint8_t>& bytes) const;
  void Drain(const uint8_t* data, size_t size) const {
    if (On() && size > 0) Write(trace::Event::Drain, {}, data, size, {});
  }
  // The exchange's failure: timeout for the statuses of the reply window's
  // end (1, 2, 3), io-error for any other (an I/O error, a device away).
  void Failed(int32_t status) const;

 private:
  void Write(trace::Event event, const std::string& word, const uint8_t* data, size_t size,
             const TraceFields& fields) const;

  trace::TraceFile* file_ = nullptr;
  int32_t handle_ = 0;
};

// The frame's verdict when it is not the reply to request.
trace::Verdict ForeignVerdict(const zframe::Frame& frame, const zframe::Frame& request);

// The library's trace file, looked up on the first call; nullptr when off.
trace::TraceFile* LibraryTraceFile();

}  // namespace zdrv
