/*
 * Checks how SendCommand turns a command into the eight integers of a driver request and folds the
 * answer into five bytes and one status. A fake driver records the requests and answers with what
 * a test has preset. The fixture resets that fake, points the driver directory at it and opens
 * kind 2, in this order, and closes the handle afterwards. The last test runs without the fixture,
 * on a kind that has no driver.
 */
#include <gtest/gtest.h>

#include "driver/CommandExchange.h"
#include "driver/Zxxx380.h"
#include "tests/support/FakeDriver.h"

namespace {

class CommandExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    SetDriverDirectory(fake::FullDirectory());
    ASSERT_EQ(DriverInit(2, handle_, TInitParams{}), 0);
  }
  void TearDown() override {
    DriverDone(2, handle_);
    SetDriverDirectory("");
  }
  int32_t handle_ = 0;
};

TEST_F(CommandExchangeTest, RequestCarriesAddressCommandSubCodeAndBytes) {
  TCommandBytes bytes{1, 2, 3, 4, 5};
  uint8_t status = 99;
  SendCommand(2, handle_, 17, cmd::WriteRegister, 0, bytes, status);
  ASSERT_EQ(fake::Driver().requests.size(), 1u);
  EXPECT_EQ(fake::Driver().requests[0], (std::array<int32_t, 8>{17, 103, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(status, 0);
}

TEST_F(CommandExchangeTest, SuccessReplacesBytesWithExtraAndReplyLowBytes) {
  // Only the low byte of each value is kept: 0x1FF becomes 0xFF in byte 0, and 0x1234 becomes 0x34
  // in byte 1.
  fake::Driver().sendExtra = 0x1FF;
  fake::Driver().sendReply = {0x1234, 0x56, 0x78, 0x9A};
  TCommandBytes bytes{0, 63, 63, 0, 0};
  uint8_t status = 1;
  SendCommand(2, handle_, 0, cmd::ReadRegister, 0, bytes, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(bytes, (TCommandBytes{0xFF, 0x34, 0x56, 0x78, 0x9A}));
}

TEST_F(CommandExchangeTest, FailuresFoldIntoOneStatusAndZeroTheBytes) {
  const struct {
    int32_t sendResult;
    int32_t moduleStatus;
    uint8_t expected;
  } cases[] = {
      {0, 3, 3},                       // module status when the driver succeeded
      {5, 0, 5},                       // driver result first
      {5, 22, 5},      {0x107, 0, 7},  // low 8 bits
      {256, 0, 255},                   // never a failure read as success
      {0, 0x200, 255},
  };
  // The driver result wins over the module status. The low 8 bits are kept, so 0x107 gives 7. If
  // they are 0 although the value is not, as with 256 or 0x200, the status becomes 255.
  for (const auto& c : cases) {
    fake::Driver().sendResult = c.sendResult;
    fake::Driver().sendModuleStatus = c.moduleStatus;
    // The fake still delivers a reply, so the zeros below must come from SendCommand and not from
    // the driver.
    fake::Driver().sendReply = {1, 2, 3, 4};
    fake::Driver().sendExtra = 9;
    TCommandBytes bytes{9, 9, 9, 9, 9};
    uint8_t status = 0;
    SendCommand(2, handle_, 0, cmd::ReadStatus, 0, bytes, status);
    EXPECT_EQ(status, c.expected) << c.sendResult << "/" << c.moduleStatus;
    EXPECT_EQ(bytes, (TCommandBytes{0, 0, 0, 0, 0}));
  }
}

TEST_F(CommandExchangeTest, IdentifyCarriesByteOneOfThePreviousReply) {
  fake::Driver().sendExtra = 0x42;
  TCommandBytes bytes{};
  uint8_t status = 0;
  SendCommand(2, handle_, 5, cmd::Identify, 0, bytes, status);
  // Byte 0 is left out on purpose: it holds 0x42 from the first reply and has to go out again as
  // the first data byte of the second request.
  for (int i = 1; i < 5; ++i) bytes[i] = 0;
  SendCommand(2, handle_, 5, cmd::Identify, 1, bytes, status);
  ASSERT_EQ(fake::Driver().requests.size(), 2u);
  EXPECT_EQ(fake::Driver().requests[0][3], 0);
  EXPECT_EQ(fake::Driver().requests[1][3], 0x42);
}

TEST_F(CommandExchangeTest, HandleZeroSendsNothingAndLeavesEverything) {
  TCommandBytes bytes{1, 2, 3, 4, 5};
  uint8_t status = 7;
  SendCommand(2, 0, 0, cmd::ReadStatus, 0, bytes, status);
  // Neither the status nor the bytes are touched, so a caller has to set both before the call.
  EXPECT_EQ(status, 7);
  EXPECT_EQ(bytes, (TCommandBytes{1, 2, 3, 4, 5}));
  EXPECT_EQ(fake::Driver().Count("Send"), 0);
}

TEST(CommandExchangeUnbound, KindWithoutSendEntryGivesTen) {
  TCommandBytes bytes{1, 1, 1, 1, 1};
  uint8_t status = 0;
  // The handle is not 0, since a zero handle would return early and leave the status at 0.
  SendCommand(5, 123, 0, cmd::ReadStatus, 0, bytes, status);
  EXPECT_EQ(status, status::kNoDriver);
  EXPECT_EQ(bytes, (TCommandBytes{0, 0, 0, 0, 0}));
}

}  // namespace
