/*
 * Runs WriteOutputs against an in-process module behind a fake driver and checks both ends: the
 * request words the driver received and the outputs the module then holds. One test covers
 * successful writes, the other a null record, a record not connected and a driver error.
 */
#include <gtest/gtest.h>

#include "live/OutputWrite.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/ModuleIntercept.h"
#include "tests/support/QtPrinters.h"

namespace {

using Request = std::array<int32_t, 8>;

TEST(OutputWrite, AllThirtyTwoOutputsInOneWriteChannel) {
  const struct {
    const char* what;
    std::vector<int> ticked;
    // The last four words are the output mask in bytes, lowest first: DOUT31 is the top bit of the
    // last byte, 0x80.
    Request request;
  } cases[] = {
      {"none", {}, {0, 1, 64, 0, 0, 0, 0, 0}},
      {"DOUT0 and DOUT31", {0, 31}, {0, 1, 64, 0, 0x01, 0x00, 0x00, 0x80}},
      {"DOUT8 to DOUT15", {8, 9, 10, 11, 12, 13, 14, 15}, {0, 1, 64, 0, 0x00, 0xFF, 0x00, 0x00}},
  };
  InProcessModule bus;
  ASSERT_TRUE(bus.Connect());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBitSet32 outputs;
    for (int n : c.ticked) outputs.Set(n, true);
    for (int write = 0; write < 2; ++write) {  // a second write sends the same again
      // Emptied before each write so that the size check below counts this write alone.
      fake::Driver().requests.clear();
      const OutputWriteResult r = WriteOutputs(&bus.data, 0, outputs);
      EXPECT_EQ(r.text, " Data zapsána");
      EXPECT_EQ(r.status, 0);
      EXPECT_TRUE(r.Written());
      ASSERT_EQ(fake::Driver().requests.size(), 1u);
      EXPECT_EQ(fake::Driver().requests[0], c.request);
      EXPECT_EQ(bus.module.DoutLogical(), outputs.Word());
    }
  }
}

TEST(OutputWrite, FailureNoRecordAndNoConnection) {
  InProcessModule bus;
  ASSERT_TRUE(bus.Connect());
  TBitSet32 outputs;
  outputs.Set(3, true);
  const OutputWriteResult noRecord = WriteOutputs(nullptr, 0, outputs);
  EXPECT_FALSE(noRecord.text.has_value());
  EXPECT_FALSE(noRecord.status.has_value());
  EXPECT_FALSE(noRecord.Written());
  TData notConnected = bus.data;
  notConnected.Connected = 0;
  const OutputWriteResult unusable = WriteOutputs(&notConnected, 0, outputs);
  EXPECT_EQ(unusable.text, " Připojení k modulu není inicializováno.");
  EXPECT_FALSE(unusable.status.has_value());
  EXPECT_FALSE(unusable.Written());
  // Neither refused call above may have reached the driver.
  EXPECT_EQ(fake::Driver().Count("Send"), 0);

  // From here the module answers with status 21, which must come back in both text and status
  // while its outputs stay 0.
  InterceptModule([](const int32_t*) { return 21; });
  const OutputWriteResult failed = WriteOutputs(&bus.data, 0, outputs);
  EXPECT_EQ(failed.text, " chyba ovladače 21");
  EXPECT_EQ(failed.status, 21);
  EXPECT_FALSE(failed.Written());
  EXPECT_EQ(fake::Driver().Count("Send"), 1);
  EXPECT_EQ(bus.module.DoutLogical(), 0u);
}

}  // namespace
