/*
 * Checks the polls that read 32 bits from a module in one exchange, for the digital inputs and for
 * the status register, and the command that clears that register. Each test sets the module's word
 * directly, runs a tick through the fake driver and compares the request sent with the bits and
 * the status text returned. The fixture first sets the negation registers to zero, since the
 * expected input bits are the plain levels.
 */
#include <gtest/gtest.h>

#include <string>

#include "live/BitPoll.h"
#include "live/StatusRegister.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/ModuleIntercept.h"
#include "tests/support/QtPrinters.h"

namespace {

using Request = std::array<int32_t, 8>;

class BitPollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Connect());
    bus_.module.Poke(33, 0);  // no input negation: the window shows the levels
    bus_.module.Poke(36, 0);
    bus_.module.Poke(39, 0);
    bus_.module.Poke(42, 0);
  }
  // "0"/"1" of channels 0..31 as one string.
  static std::string Texts(const TBitSet32& bits) {
    std::string s;
    for (int n = 0; n < 32; ++n) s += bits.Text(n);
    return s;
  }

  InProcessModule bus_;
};

TEST_F(BitPollTest, OneCommandPerTickAndTheBitsByChannel) {
  const struct {
    const char* what;
    TBitPoll poll;
    Request request;
    // Points at the module's own word, so the loop can set the levels or the status register in
    // the same way.
    uint32_t* source;
  } windows[] = {
      {"inputs", DigitalInputsPoll(), {0, 0, 64, 0, 0, 0, 0, 0}, &bus_.module.dinLevels},
      {"status", StatusRegisterPoll(), {0, 100, 0, 0, 0, 0, 0, 0}, &bus_.module.status},
  };
  // The texts run from bit 0: 0x32 is binary 110010, so bits 1, 4 and 5 are set and the text
  // begins 010011. In 0xFF008001 they are bits 0, 15 and 24 to 31.
  const struct {
    uint32_t word;  // bit n = channel n, as bytes 2..5 of the reply
    const char* texts;
  } cases[] = {
      {0xFF008001, "10000000000000010000000011111111"},  // 0x01 0x80 0x00 0xFF
      {0x00000032, "01001100000000000000000000000000"},  // FN, PWR, RST
      {0x80000040, "00000010000000000000000000000001"},  // ERR24, bit 31
      {0x00000000, "00000000000000000000000000000000"},
      {0xFFFFFFFF, "11111111111111111111111111111111"},
  };
  for (const auto& w : windows) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(w.what) + " " + c.texts);
      *w.source = c.word;
      // Cleared for each case, so the size check proves that one tick costs exactly one exchange.
      fake::Driver().requests.clear();
      const BitsShown shown = w.poll.Tick(&bus_.data);
      ASSERT_EQ(fake::Driver().requests.size(), 1u);
      EXPECT_EQ(fake::Driver().requests[0], w.request);
      ASSERT_TRUE(shown.bits.has_value());
      EXPECT_EQ(Texts(*shown.bits), c.texts);
      EXPECT_EQ(shown.status, " chyba ovladače 0");
    }
  }
}

TEST_F(BitPollTest, TheWindowsAddressAndAFailedRead) {
  TBitPoll poll = DigitalInputsPoll();
  poll.SetAddress(9);  // the module answers at 0 only: the driver times out
  BitsShown shown = poll.Tick(&bus_.data);
  // The poll's own address goes into request element 0.
  EXPECT_EQ(fake::Driver().requests.back()[0], 9);
  EXPECT_EQ(shown.status, " chyba ovladače 1");
  EXPECT_FALSE(shown.bits.has_value());

  poll.SetAddress(0);
  // Back at address 0 the module would answer, so this failure comes from the refusal alone.
  InterceptModule([](const int32_t*) { return 21; });
  shown = poll.Tick(&bus_.data);
  EXPECT_EQ(shown.status, " chyba ovladače 21");
  EXPECT_FALSE(shown.bits.has_value());
}

TEST_F(BitPollTest, WithoutRecordNothingWithoutConnectionOnlyTheMessage) {
  for (const TBitPoll& poll : {DigitalInputsPoll(), StatusRegisterPoll()}) {
    const BitsShown none = poll.Tick(nullptr);
    EXPECT_FALSE(none.status || none.bits);
    EXPECT_FALSE(ClearStatusRegister(nullptr, 0).has_value());
    for (auto unusable :
         {+[](TData& d) { d.Connected = 0; }, +[](TData& d) { d.DriverHandle = 0; }}) {
      // Spoils a copy and keeps the fixture's record usable for the next poll.
      TData data = bus_.data;
      unusable(data);
      for (int tick = 0; tick < 2; ++tick) {
        const BitsShown shown = poll.Tick(&data);
        EXPECT_EQ(shown.status, " Připojení k modulu není inicializováno.");
        EXPECT_FALSE(shown.bits.has_value());
      }
      // Clearing makes the same check of the connection as polling and gives the same message.
      EXPECT_EQ(ClearStatusRegister(&data, 0), " Připojení k modulu není inicializováno.");
    }
  }
  // Covers the whole test: neither a tick nor a clear got as far as the driver.
  EXPECT_EQ(fake::Driver().Count("Send"), 0);
}

TEST_F(BitPollTest, ClearingTheStatusRegister) {
  bus_.module.status = 0x32;
  EXPECT_FALSE(ClearStatusRegister(&bus_.data, 0).has_value());  // success shows nothing
  EXPECT_EQ(fake::Driver().requests.back(), (Request{0, 101, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(bus_.module.status, 0u);

  // Set again because the successful clear left 0; the value still being there at the end shows
  // that the refused command changed nothing.
  bus_.module.status = 0x32;
  InterceptModule([](const int32_t*) { return 20; });
  EXPECT_EQ(ClearStatusRegister(&bus_.data, 0), " chyba ovladače 20");
  // One exchange for the successful clear and one for the refused one.
  EXPECT_EQ(fake::Driver().Count("Send"), 2);  // not repeated
  EXPECT_EQ(bus_.module.status, 0x32u);
}

TEST(StatusBitNames, NamedBitsAndTheRest) {
  const auto& names = StatusBitNames();
  const char* named[8] = {"---", "FN", "PRF", "---", "PWR", "RST", "ERR24", "---"};
  // The index is the bit number; bits 8 to 31 carry the same placeholder as the unnamed ones among
  // the first eight.
  for (int n = 0; n < 32; ++n) EXPECT_EQ(names[n], n < 8 ? named[n] : "---") << n;
}

}  // namespace
