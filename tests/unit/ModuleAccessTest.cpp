/*
 * Tests the register and channel helpers against a module in the same process, looking both at
 * their results and at the requests that reach the driver. The fake driver records each request as
 * eight integers and passes it to a replaceable sendHandler. Swapping that handler lets a test
 * refuse a command or alter a reply while the real module model still does the rest.
 */
#include <gtest/gtest.h>

#include "common/ModuleAccess.h"
#include "simulator/Module.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/InProcessModule.h"

namespace {

class ModuleAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Connect first: TargetOf takes the driver handle from the record.
    ASSERT_TRUE(bus_.Connect());
    target_ = TargetOf(bus_.data);
  }
  InProcessModule bus_;
  ModuleTarget target_;
};

TEST_F(ModuleAccessTest, TargetIsTheRecordsConnection) {
  bus_.data.ModuleAddress = 17;
  const ModuleTarget t = TargetOf(bus_.data);
  EXPECT_EQ(t.kind, bus_.data.InterfaceKind);
  EXPECT_EQ(t.handle, bus_.data.DriverHandle);
  EXPECT_EQ(t.address, 17);
}

TEST_F(ModuleAccessTest, RegisterRequestsCarryNumberAndValueTwice) {
  EXPECT_EQ(WriteConfigRegister(target_, 31, 0x80), 0);
  uint8_t value = 0;
  EXPECT_EQ(ReadConfigRegister(target_, 31, value), 0);
  EXPECT_EQ(value, 0x80);
  const auto& rq = fake::Driver().requests;
  ASSERT_EQ(rq.size(), 2u);
  // The order is address, command, sub-code, then five parameters: an unused one, the register
  // number twice and the value twice. A read sends zeros for the value.
  EXPECT_EQ(rq[0], (std::array<int32_t, 8>{0, 103, 0, 0, 31, 31, 0x80, 0x80}));
  EXPECT_EQ(rq[1], (std::array<int32_t, 8>{0, 102, 0, 0, 31, 31, 0, 0}));
}

TEST_F(ModuleAccessTest, VerifiedWriteOutcomes) {
  // A module that keeps only the low nibble of register 31.
  auto inner = fake::Driver().sendHandler;
  int between = 0;
  const struct {
    int32_t refuseCommand;  // command answered with module status 22, or -1
    bool keepsLowNibble;
    uint8_t status;
    bool differs;
    int requests;
  } cases[] = {
      {-1, false, 0, false, 2},
      {-1, true, 0, true, 2},
      {103, false, 22, false, 1},  // the write refused: no read-back
      {102, false, 22, false, 2},  // the read-back refused: its status, not a mismatch
  };
  for (const auto& c : cases) {
    // Recorded requests pile up across cases; without this the counts below would include earlier
    // ones.
    fake::Driver().requests.clear();
    between = 0;
    fake::Driver().sendHandler = [&, inner](const int32_t* rq, int32_t* rp, int32_t& x,
                                            int32_t& ms) {
      // Returning 0 with the module status set means the exchange itself worked and the module
      // said no; the module model never sees the request.
      if (rq[1] == c.refuseCommand) {
        ms = 22;
        return 0;
      }
      const int32_t r = inner(rq, rp, x, ms);
      // Element 2 of a register read's reply is the value: 0x81 comes back as 0x01, so the status
      // stays 0 but the read-back differs.
      if (c.keepsLowNibble && rq[1] == 102) rp[2] &= 0x0F;
      return r;
    };
    const VerifiedWriteResult r = WriteVerified(target_, 31, 0x81, [&] { ++between; });
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.readBackDiffers, c.differs);
    EXPECT_EQ(r.Ok(), c.status == 0 && !c.differs);
    EXPECT_EQ(static_cast<int>(fake::Driver().requests.size()), c.requests);
    // The callback runs between the write and the read-back, so a refused write skips it, while a
    // refused read-back comes after it.
    EXPECT_EQ(between, c.refuseCommand == 103 ? 0 : 1);
  }
}

TEST_F(ModuleAccessTest, ChannelReadCarriesTheCallersBytes) {
  // Five different values, so a swapped or lost byte would show in the request.
  TCommandBytes bytes{1, 2, 3, 4, 5};
  ASSERT_EQ(ReadChannelBytes(target_, 0, bytes), 0);
  const auto& rq = fake::Driver().requests.back();
  EXPECT_EQ(rq[1], 0);
  EXPECT_EQ(rq[2], 0);
  EXPECT_EQ((std::array<int32_t, 5>{rq[3], rq[4], rq[5], rq[6], rq[7]}),
            (std::array<int32_t, 5>{1, 2, 3, 4, 5}));
}

}  // namespace
