// How a driver reaches the bus: one request frame out, its reply back, every
// wait bounded. The exchange follows one set of rules on a serial line and
// over UDP (see ReplySearch); each transport adds only how it moves bytes.
// Each call returns a driver status code.
#pragma once

#include <cstdint>
#include <string>

#include "driverlibs/core/StatusTexts.h"
#include "driverlibs/core/Trace.h"
#include "wire/Frame.h"

namespace zdrv {

class ReplySearch;

class Transport {
 public:
  virtual ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // Baud rate of the bus and the timing value of that rate.
  virtual int32_t Configure(int32_t baud, int32_t timing) = 0;

  // Sends the request and waits until the end of its reply window for the
  // reply. After a failed exchange, whatever arrives until the end of its
  // window is discarded before the next request goes out. A serial device
  // that has gone (unplugged, its line hung up) fails the exchange and is
  // closed; each later exchange first tries once to open it again.
  int32_t Exchange(const zframe::Frame& request, zframe::Frame& reply);

  // How long the reply may take, counted from the start of the exchange.
  virtual int64_t ReplyWindowMicros() const = 0;

  // The connection's trace, begun with its open line.
  void StartTrace(const TraceTap& tap);
  const TraceTap& Trace() const { return trace_; }

  // A reply window that replaces the transport's own (a bus scan's short
  // wait per address); 0 restores the transport's own.
  void SetWindowOverride(int64_t micros) { windowOverride_ = micros; }
  // The reply window in force: the override, or the transport's own.
  int64_t WindowMicros() const {
    return windowOverride_ > 0 ? windowOverride_ : ReplyWindowMicros();
  }
  // A bus scan on a serial line: how long after the request has been written
  // the first byte of an answer may take (a byte the request's echo does not
  // explain); 0 for none. Without such a byte by then the exchange ends with
  // a timeout; once one has come, the rest of the frame has the longer of the
  // window in force and the transport's own. Over UDP it has no effect.
  void SetFirstByteWait(int64_t micros) { firstByteWait_ = micros; }

 protected:
  // Takes ownership of a non-blocking descriptor (-1: not open yet).
  explicit Transport(int fd) : fd_(fd) {}
  // True for a byte stream (serial line), false for one frame per datagram.
  virtual bool IsStream() const = 0;
  // Drops what has arrived and not been read.
  virtual void DropInput();
  // Opens the device again after it has gone: kOk with fd_ set, or the
  // status of the exchange that found it still away. Never waits.
  virtual int32_t Reopen() { return kIoError; }
  // What the device needs before its descriptor is closed.
  virtual void Release() {}
  // The link kind and its fields for the trace's open line.
  virtual void TraceOpen() const = 0;
  // Says on standard error that the system refused the requests of a failed
  // exchange (UDP: an ICMP port-unreachable answer); once until an exchange
  // succeeds again.
  virtual void ReportRefused() const {}
  int fd_;
  TraceTap trace_;

 private:
  int32_t AwaitQuiet();
  int32_t SendRequest(const zframe::Frame& request, int64_t deadline);
  // Waits for the reply until the deadline; with a first byte's wait, only
  // until firstByteDeadline unless an answer has begun by then. Sets
  // deadline to the one that ended the search.
  int32_t ReceiveReply(ReplySearch& search, int64_t firstByteDeadline, int64_t& deadline,
                       zframe::Frame& reply);
  // A read or write that failed (error: its errno, 0 for none; revents: what
  // the wait saw). kIoError; on a serial line a hang-up, EIO, ENXIO or ENODEV
  // also mark the device gone.
  int32_t Failed(int error, short revents);

  int64_t quietUntil_ = 0;  // end of the last failed exchange's reply window
  bool gone_ = false;       // the device vanished during this exchange
  bool refused_ = false;    // a read of this exchange gave ECONNREFUSED
  bool refusalSaid_ = false;

  // SetWindowOverride's window; 0: ReplyWindowMicros().
  int64_t windowOverride_ = 0;
  int64_t firstByteWait_ = 0;  // SetFirstByteWait's wait; 0: none
};

// Monotonic clock in microseconds.
int64_t NowMicros();

// Waits until fd has one of the events or the deadline (NowMicros) passes,
// to the microsecond. Returns kOk with the events that came in revents,
// kTimeout or kIoError.
int32_t WaitFor(int fd, short events, int64_t deadlineMicros, short& revents);

}  // namespace zdrv
