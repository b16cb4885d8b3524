// How a driver reaches the bus: one request frame out, one reply frame back,
// every wait bounded. Each transport returns a driver status code.
#pragma once

#include <cstdint>

#include "driverlibs/core/Frame.h"

namespace zdrv {

class Transport {
 public:
  virtual ~Transport() = default;
  // Baud rate of the bus and the timing value of that rate.
  virtual int32_t Configure(int32_t baud, int32_t timing) = 0;
  // Sends the request and waits, bounded, for a reply with good CRC whose
  // address and command match the request.
  virtual int32_t Exchange(const zframe::Frame& request, zframe::Frame& reply) = 0;
};

// Monotonic clock in microseconds.
int64_t NowMicros();

// Waits until fd has one of the events or the deadline (NowMicros) passes.
// Returns kOk with the events that came in revents, kTimeout or kIoError.
int32_t WaitFor(int fd, short events, int64_t deadlineMicros, short& revents);

}  // namespace zdrv
