// A module model behind the fake driver libraries, and a connection record:
// tests talk to a module in this process, without a simulator process.
#pragma once

#include "common/Dekl.h"
#include "simulator/Module.h"
#include "tests/support/FakeDriver.h"

class InProcessModule {
 public:
  InProcessModule() {
    fake::Reset();
    fake::AttachModule(module);
    SetDriverDirectory(fake::FullDirectory());
    SetDefaults(&data);
  }
  ~InProcessModule() {
    // Done unbinds whichever library is bound.
    int32_t handle = data.DriverHandle;
    DriverDone(kind::kCom, handle);
    SetDriverDirectory("");
  }
  InProcessModule(const InProcessModule&) = delete;
  InProcessModule& operator=(const InProcessModule&) = delete;

  // Opens the COM port's driver and marks the record connected.
  bool Connect() {
    if (DriverInit(kind::kCom, data.DriverHandle, TInitParams{}) != 0) return false;
    data.Connected = 1;
    return true;
  }

  qr360sim::Module module;
  TData data{};
};
