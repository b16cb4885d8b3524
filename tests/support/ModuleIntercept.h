// Faults and reply changes on the way between the fake driver and the module
// model of an InProcessModule: the module answers unless `refuse` gives a
// module status for the request; `alter` may then change its reply.
#pragma once

#include <cstdint>
#include <functional>

#include "tests/support/FakeDriver.h"

inline void InterceptModule(
    std::function<int32_t(const int32_t* request)> refuse,
    std::function<void(const int32_t* request, int32_t* reply)> alter = {}) {
  auto inner = fake::Driver().sendHandler;
  fake::Driver().sendHandler = [=](const int32_t* rq, int32_t* rp, int32_t& x, int32_t& ms) {
    if (refuse) {
      if (const int32_t status = refuse(rq)) {
        ms = status;
        return 0;
      }
    }
    const int32_t r = inner(rq, rp, x, ms);
    if (alter) alter(rq, rp);
    return r;
  };
}
