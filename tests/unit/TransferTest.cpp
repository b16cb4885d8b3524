/*
 * Runs ReadTransfer and WriteTransfer against a simulated module behind a fake driver and checks
 * the texts shown, the requests sent and the registers left in the module. The fixture connects
 * the bus and ties the transfer's show and pause callbacks to a list and a counter, so a test
 * calls a transfer and then compares what was recorded. A request holds the module address at
 * index 0, the command at index 1 (102 reads a register, 103 writes one) and the register at index
 * 4. Tests of failures install an intercept before the transfer, which refuses or alters one
 * chosen exchange.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "config/Transfer.h"
#include "driver/CommandExchange.h"
#include "simulator/Module.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/ModuleIntercept.h"
#include "tests/support/QtPrinters.h"

namespace {

class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Connect());
    io_.show = [this](const QString& t) { shown_ << t; };
    io_.pause = [this] { ++pauses_; };
  }
  InProcessModule bus_;
  TransferIo io_;
  QStringList shown_;
  int pauses_ = 0;
};

TEST_F(TransferTest, ReadProgressByListLength) {
  // Percentages are cut, not rounded: with twelve registers the fifth gives 500 / 12 = 41 and the
  // eighth 800 / 12 = 66.
  const struct {
    const TransferList* list;
    QStringList percents;
  } cases[] = {
      {&AinTransfer(), {"100"}},
      {&AddressRateTransfer(), {"50", "100"}},
      {&DigitalTransfer(),
       {"8", "16", "25", "33", "41", "50", "58", "66", "75", "83", "91", "100"}},
  };
  for (const auto& c : cases) {
    shown_.clear();
    TConfig image = DefaultConfig();
    ReadTransfer(&bus_.data, *c.list, image, io_);
    QStringList expected{" Probíhá čtení konfigurace z modulu (0 %)"};
    for (const auto& p : c.percents)
      expected << " Probíhá čtení konfigurace z modulu (" + p + " %)";
    expected << " Konfigurace přečtena.";
    EXPECT_EQ(shown_, expected);
  }
  // The counter runs on over the three cases, unlike shown_: lists of one, two and twelve
  // registers pause 0, 1 and 11 times.
  EXPECT_EQ(pauses_, 0 + 1 + 11);  // between registers only
}

TEST_F(TransferTest, ReadStoresTheRegistersInTheirBytes) {
  // The digital bytes interleave in steps of three: DoutPowerOn starts at register 32 and
  // DinNegation at 33, so 41 is DoutPowerOn[3] and 36 is DinNegation[1].
  bus_.module.Poke(63, 17);
  bus_.module.Poke(62, 7);
  bus_.module.Poke(41, 0x80);
  bus_.module.Poke(36, 0x02);
  TConfig image{};
  ReadTransfer(&bus_.data, AddressRateTransfer(), image, io_);
  ReadTransfer(&bus_.data, DigitalTransfer(), image, io_);
  EXPECT_EQ(image.Address, 17);
  EXPECT_EQ(image.BaudCode, 7);
  EXPECT_EQ(image.DoutPowerOn[3], 0x80);
  EXPECT_EQ(image.DinNegation[1], 0x02);
  // Nothing was poked here and the image started as zeros, so 0xFF shows that the module's own
  // value was fetched.
  EXPECT_EQ(image.DoutNegation[2], 0xFF);
  for (const auto& rq : fake::Driver().requests) {
    EXPECT_EQ(rq[1], cmd::ReadRegister);
    EXPECT_EQ(std::vector<int32_t>(rq.begin() + 3, rq.end()),
              (std::vector<int32_t>{0, rq[4], rq[4], 0, 0}));
  }
}

TEST_F(TransferTest, ReadFailingAtTheFirstRegisterStoresNothing) {
  bus_.data.ModuleAddress = 5;  // nobody answers there
  TConfig image = DefaultConfig();
  ReadTransfer(&bus_.data, AddressRateTransfer(), image, io_);
  EXPECT_EQ(shown_,
            (QStringList{" Probíhá čtení konfigurace z modulu (0 %)", " chyba ovladače 1"}));
  EXPECT_EQ(image, DefaultConfig());
}

TEST_F(TransferTest, WriteSendsEveryValueTwiceAndReadsItBack) {
  TConfig image = DefaultConfig();
  image.Address = 9;
  image.BaudCode = 6;
  WriteTransfer(&bus_.data, AddressRateTransfer(), image, io_);
  EXPECT_EQ(shown_.back(), " Konfigurace zapsána.");
  EXPECT_EQ(shown_[1], " Probíhá zápis konfigurace do modulu (50 %)");
  // The address register is written first, yet the later requests still go to address 0, because
  // the module goes on answering at its old address after the write.
  const std::vector<std::array<int32_t, 8>> expected = {
      {0, 103, 0, 0, 63, 63, 9, 9},
      {0, 102, 0, 0, 63, 63, 0, 0},  // read-back at the old address
      {0, 103, 0, 0, 62, 62, 6, 6},
      {0, 102, 0, 0, 62, 62, 0, 0}};
  EXPECT_EQ(fake::Driver().requests, expected);
  EXPECT_EQ(bus_.module.memory()[63], 9);
  EXPECT_EQ(bus_.module.ActiveAddress(), 0);
}

TEST_F(TransferTest, WriteFailingHalfWayLeavesEarlierRegistersWritten) {
  // The list goes through one group of bytes after another: 32, 35, 38, 41, 33, 36, then 39. The
  // refused write is the seventh, so six of twelve are done and the last progress text says 50 %.
  InterceptModule([](const int32_t* rq) { return rq[1] == 103 && rq[4] == 39 ? 22 : 0; });
  TConfig image = DefaultConfig();
  for (auto& b : image.DoutPowerOn) b = 0x11;
  for (auto& b : image.DinNegation) b = 0x22;
  for (auto& b : image.DoutNegation) b = 0x33;
  WriteTransfer(&bus_.data, DigitalTransfer(), image, io_);
  EXPECT_EQ(shown_.back(), " chyba ovladače 22");
  EXPECT_EQ(shown_[shown_.size() - 2], " Probíhá zápis konfigurace do modulu (50 %)");
  const struct {
    int reg, value;
  } memory[] = {{32, 0x11}, {35, 0x11}, {38, 0x11}, {41, 0x11}, {33, 0x22}, {36, 0x22},
                {39, 0xFF}, {42, 0xFF}, {34, 0xFF}, {37, 0xFF}, {40, 0xFF}, {43, 0xFF}};
  for (const auto& m : memory) EXPECT_EQ(bus_.module.memory()[m.reg], m.value) << m.reg;
}

TEST_F(TransferTest, ReadBackMismatchStopsTheWrite) {
  // All requests pass; the reply is altered instead. Flipping the lowest bit of the value makes it
  // differ from the one written, whatever that was.
  InterceptModule([](const int32_t*) { return 0; },
                  [](const int32_t* rq, int32_t* rp) {
                    if (rq[1] == 102 && rq[4] == 63)
                      rp[2] ^= 1;  // the module answers another value
                  });
  TConfig image = DefaultConfig();
  image.BaudCode = 2;
  WriteTransfer(&bus_.data, AddressRateTransfer(), image, io_);
  EXPECT_EQ(shown_.back(), " Chyba zápisu dat.");
  EXPECT_EQ(bus_.module.memory()[62], 4);  // not written
}

TEST_F(TransferTest, RefusedReadBackStopsWithTheDriversText) {
  // The write of register 63 itself succeeds; its read-back is what fails.
  InterceptModule([](const int32_t* rq) { return rq[1] == 102 && rq[4] == 63 ? 7 : 0; });
  TConfig image = DefaultConfig();
  image.Address = 9;
  WriteTransfer(&bus_.data, AddressRateTransfer(), image, io_);
  EXPECT_EQ(shown_.back(), " chyba ovladače 7");
  EXPECT_EQ(bus_.module.memory()[62], 4);  // the rate is not written
}

TEST_F(TransferTest, NoUsableConnectionSendsAndShowsNothing) {
  bus_.data.Connected = 0;
  TConfig image = DefaultConfig();
  ReadTransfer(&bus_.data, AinTransfer(), image, io_);
  WriteTransfer(&bus_.data, AinTransfer(), image, io_);
  ReadTransfer(nullptr, AinTransfer(), image, io_);
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_EQ(fake::Driver().Count("Send"), 0);
}

}  // namespace
