/*
 * Ticks an analog poll against a module simulated in the process and checks both the texts shown
 * and the exact order of its side effects. Hooks on the module, the message processing and the
 * timer switch append to one event list, while the fake driver keeps the raw requests. The
 * configuration is read once per poll object and the values on each connected tick, so tests that
 * vary the configuration make a new poll for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "live/AnalogPoll.h"
#include "tests/support/FakeDriver.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/ModuleIntercept.h"
#include "tests/support/QtPrinters.h"

namespace {

using Request = std::array<int32_t, 8>;

class AnalogPollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Connect());
    bus_.module.input(0).volts = 4.5;
    bus_.module.internalCelsius = 21.87;
    // Every exchange, message point and timer switch in the order they happen.
    InterceptModule([this](const int32_t* rq) {
      // Request elements 1 and 2 identify the exchange in the log. Returning 0 lets it reach the
      // module; another value refuses it with that status.
      events_.push_back("send " + std::to_string(rq[1]) + "/" + std::to_string(rq[2]));
      return 0;
    });
    io_.processMessages = [this] { events_.push_back("messages"); };
    io_.enableTimer = [this](bool on) { events_.push_back(on ? "timer on" : "timer off"); };
  }
  // Both logs are emptied first, so what a test compares afterwards belongs to this tick alone.
  AnalogShown Tick() {
    events_.clear();
    fake::Driver().requests.clear();
    return poll_.Tick(&bus_.data, io_);
  }
  const std::vector<Request>& Requests() { return fake::Driver().requests; }

  InProcessModule bus_;
  // The Czech locale is what puts a decimal comma in the expected texts.
  TAnalogPoll poll_{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
  AnalogTickIo io_;
  std::vector<std::string> events_;
};

TEST_F(AnalogPollTest, FirstTickReadsTheUnitsThenTheValuesWithTheTimerOff) {
  const AnalogShown shown = Tick();
  // Messages are processed before each value read but not before the two configuration reads, and
  // the timer is off throughout, so no other tick can start from those message points.
  EXPECT_EQ(events_, (std::vector<std::string>{"timer off", "send 102/0", "send 102/0", "messages",
                                               "send 0/0", "messages", "send 0/16", "timer on"}));
  EXPECT_EQ(shown.input, "4,5000 V");  // range 6, four decimals from the module
  EXPECT_EQ(shown.temperature, "21,9 °C");
  EXPECT_EQ(shown.status, " chyba ovladače 0");
  EXPECT_TRUE(poll_.ConfigurationRead());

  // Each exchange sends what the previous one of the tick left in the bytes.
  const Request expected[] = {{0, 102, 0, 0, 0, 0, 0, 0},
                              {0, 102, 0, 0, 31, 31, 0, 0},
                              {0, 0, 0, 0, 31, 31, 0x81, 0x81},
                              {0, 0, 16, 0, 0xC8, 0xAF, 0x00, 0x04}};  // 45000: 4.5000
  // Stops the test here if the count is wrong, since the loop below indexes four requests.
  ASSERT_EQ(Requests().size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Requests()[i], expected[i]) << i;
}

TEST_F(AnalogPollTest, LaterTicksReadOnlyTheValuesStartingFromZeroBytes) {
  // Uses up the configuration reads, so the tick checked below has only the two value reads.
  Tick();
  bus_.module.input(0).volts = -1.25;
  const AnalogShown shown = Tick();
  EXPECT_EQ(events_, (std::vector<std::string>{"timer off", "messages", "send 0/0", "messages",
                                               "send 0/16", "timer on"}));
  ASSERT_EQ(Requests().size(), 2u);
  EXPECT_EQ(Requests()[0], (Request{0, 0, 0, 0, 0, 0, 0, 0}));
  // The bytes left by the input reply: 0xD4 + 0x30 * 256 = 12500, the sign in the top bit of 0x80
  // and four decimals give -1.2500.
  EXPECT_EQ(Requests()[1], (Request{0, 0, 16, 0, 0xD4, 0x30, 0x80, 0x04}));
  EXPECT_EQ(shown.input, "-1,2500 V");
}

TEST_F(AnalogPollTest, ValueTextFromTheReplyBytes) {
  // The first three bytes are the magnitude, low byte first, with its top bit as the sign; the
  // fourth gives the decimals. 0x39 + 0x30 * 256 = 12345, and with 3 decimals that is 12,345. The
  // magnitude has 23 bits, hence the limit of 8388607.
  const struct {
    std::array<int32_t, 4> reply;
    const char* text;
  } cases[] = {
      {{0x39, 0x30, 0x00, 0x03}, "12,345 V"},
      {{0x39, 0x30, 0x80, 0x03}, "-12,345 V"},      // sign bit
      {{0x39, 0x30, 0x00, 0x83}, "12,345 V"},       // bit 7 of the exponent is no decimal
      {{0x39, 0x30, 0x00, 0x00}, "12345 V"},        // no decimal separator
      {{0xFF, 0xFF, 0x7F, 0x03}, "8388,607 V"},     // the largest magnitude
      {{0x00, 0x00, 0x80, 0x02}, "0,00 V"},         // negative zero
      {{0x01, 0x00, 0x00, 0x09}, "0,000000001 V"},  // a small value keeps its digit
  };
  std::array<int32_t, 4> reply{};
  // Replaces only the reply of input 0. The configuration and the temperature still come from the
  // module, so the unit stays V in all the cases.
  InterceptModule({}, [&](const int32_t* rq, int32_t* rp) {
    if (rq[1] == 0 && rq[2] == 0) std::copy(reply.begin(), reply.end(), rp);
  });
  for (const auto& c : cases) {
    reply = c.reply;
    EXPECT_EQ(Tick().input, c.text) << c.text;
  }
}

TEST_F(AnalogPollTest, UnitsFromRegisters0And31) {
  // The input unit follows the low five bits of register 0: 0xFA & 0x1F = 26. Bit 0 of register 31
  // picks the temperature unit: 1 gives °C, 0 gives tenths of a kelvin, so 21.87 °C is 295.02 K
  // and shows as 2950.
  const struct {
    uint8_t range, thermometer;
    const char *input, *temperature;
  } cases[] = {
      {0x06, 0x81, "4,5000 V", "21,9 °C"},
      {0xFA, 0x81, "4500 d", "21,9 °C"},     // low five bits: range 26, raw counts
      {0x11, 0x80, "100,00 ohm", "2950 d"},  // thermometer in 0.1 K
      {0x07, 0x81, "25,0 °C", "21,9 °C"},    // a thermocouple range
  };
  for (const auto& c : cases) {
    bus_.module.Poke(0, c.range);
    bus_.module.Poke(31, c.thermometer);
    // A poll that has read its configuration does not read it again, so reusing one would keep the
    // first case's units.
    TAnalogPoll poll{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
    const AnalogShown shown = poll.Tick(&bus_.data, io_);
    // Cast to int because a uint8_t would be printed as a character.
    EXPECT_EQ(shown.input, c.input) << int(c.range);
    EXPECT_EQ(shown.temperature, c.temperature) << int(c.thermometer);
    EXPECT_EQ(poll.RangeCode(), c.range & 0x1F);
    EXPECT_EQ(poll.TemperatureUnitIndex(), c.thermometer & 1);
  }
}

TEST_F(AnalogPollTest, AFailedExchangeShowsItsStatusAndKeepsTheBoxes) {
  const struct {
    const char* what;
    int failing;  // index of the refused exchange in the first tick
    bool configurationRead;
    uint8_t rangeCode;
  } cases[] = {
      {"register 0", 0, false, kNoRangeCode},
      {"register 31", 1, false, 26},  // the range code just taken stays
      {"input 0", 2, true, 26},
      {"temperature", 3, true, 26},  // the input value of the tick is dropped
  };
  bus_.module.Poke(0, 0xFA);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Counts on through the second tick as well, so the failing index is met once and the retry
    // succeeds.
    int exchange = 0;
    fake::Reset();
    fake::AttachModule(bus_.module);
    InterceptModule([&](const int32_t*) { return exchange++ == c.failing ? 24 : 0; });
    TAnalogPoll poll{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
    events_.clear();
    AnalogShown shown = poll.Tick(&bus_.data, io_);
    EXPECT_EQ(shown.status, " chyba ovladače 24");
    EXPECT_FALSE(shown.input.has_value());
    EXPECT_FALSE(shown.temperature.has_value());
    EXPECT_EQ(events_.front(), "timer off");
    EXPECT_EQ(events_.back(), "timer on");
    // The configuration counts as read only after both registers have answered. A failure at
    // register 31 therefore leaves it unread, although the range code from register 0 is already
    // stored.
    EXPECT_EQ(poll.ConfigurationRead(), c.configurationRead);
    EXPECT_EQ(poll.RangeCode(), c.rangeCode);

    // The next tick starts again; without the configuration from register 0.
    fake::Driver().requests.clear();
    shown = poll.Tick(&bus_.data, io_);
    ASSERT_FALSE(fake::Driver().requests.empty());
    // After a failed register read the tick begins with command 102 again; after a failed value
    // read it goes straight to input 0.
    EXPECT_EQ(fake::Driver().requests.front()[1], c.configurationRead ? 0 : 102);
    EXPECT_EQ(shown.input, "4500 d");
  }
}

TEST_F(AnalogPollTest, WithoutRecordNothingWithoutConnectionOnlyTheMessage) {
  AnalogShown shown = poll_.Tick(nullptr, io_);
  EXPECT_FALSE(shown.status || shown.input || shown.temperature);
  EXPECT_TRUE(events_.empty());

  // The unary plus turns each lambda into a plain function pointer; two closure types could not
  // share one initializer list.
  for (auto unusable :
       {+[](TData& d) { d.Connected = 0; }, +[](TData& d) { d.DriverHandle = 0; }}) {
    // A copy, so that spoiling it leaves the fixture's record connected for the next case.
    TData data = bus_.data;
    unusable(data);
    // The second round shows that the message is given on each tick, not just the first.
    for (int tick = 0; tick < 2; ++tick) {
      shown = poll_.Tick(&data, io_);
      EXPECT_EQ(shown.status, " Připojení k modulu není inicializováno.");
      EXPECT_FALSE(shown.input || shown.temperature);
    }
  }
  EXPECT_TRUE(events_.empty());  // the timer stays on, no message is processed
  EXPECT_EQ(fake::Driver().Count("Send"), 0);
}

}  // namespace
