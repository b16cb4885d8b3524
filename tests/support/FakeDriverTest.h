// The fixture of tests that bind the fake driver libraries: a fresh fake
// driver state before each test, and no library left bound after it.
#pragma once

#include <gtest/gtest.h>

#include "driver/Zxxx380.h"
#include "tests/support/FakeDriver.h"

class FakeDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    SetDriverDirectory(fake::FullDirectory());
  }
  void TearDown() override {
    int32_t h = 0;
    for (uint8_t k = 0; k <= 4; ++k) DriverDone(k, h);
    SetDriverDirectory("");
  }
};
