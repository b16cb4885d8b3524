#include "driverlibs/core/Transport.h"

#include <poll.h>

#include <cerrno>
#include <chrono>

#include "driverlibs/core/StatusTexts.h"

namespace zdrv {

int64_t NowMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int32_t WaitFor(int fd, short events, int64_t deadlineMicros, short& revents) {
  for (;;) {
    const int64_t left = deadlineMicros - NowMicros();
    if (left <= 0) return kTimeout;
    pollfd p{fd, events, 0};
    const int ready = poll(&p, 1, static_cast<int>((left + 999) / 1000));
    if (ready < 0 && errno != EINTR) return kIoError;
    if (ready > 0) {
      revents = p.revents;
      return kOk;
    }
  }
}

}  // namespace zdrv
