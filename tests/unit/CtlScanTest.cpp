// The bus scan against a module in this process.
#include <gtest/gtest.h>

#include "ctl/Inventory.h"
#include "ctl/Scan.h"
#include "driver/ZDriverApi.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/QtPrinters.h"

namespace {

class CtlScan : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Connect());
    bus_.module.Poke(63, 5);
    bus_.module.PowerCycle();
    hooks_.progress = [this](int done, int total, uint8_t, uint32_t) {
      progress_.push_back({done, total});
    };
  }
  InProcessModule bus_;
  ScanHooks hooks_;
  std::vector<std::pair<int, int>> progress_;
};

TEST_F(CtlScan, FindsTheModuleAtItsAddressOnly) {
  std::vector<uint8_t> seen;
  hooks_.found = [&](const ScanFound& f) { seen.push_back(f.address); };
  const ScanResult r = ScanBus(kind::kCom, bus_.data.DriverHandle, {4, 8}, 0, 9, {}, hooks_);
  EXPECT_FALSE(r.stopped);
  EXPECT_TRUE(r.shortWait);
  ASSERT_EQ(r.found.size(), 2u);  // the in-process driver ignores the rate
  EXPECT_EQ(r.found[0].address, 5);
  EXPECT_EQ(r.found[0].baud, 9600u);
  EXPECT_EQ(r.found[0].ident, "QR-360   v.1.00");
  EXPECT_EQ(r.found[1].baud, 115200u);
  EXPECT_EQ(seen, std::vector<uint8_t>({5, 5}));
  ASSERT_EQ(progress_.size(), 21u);
  EXPECT_EQ(progress_.front(), std::make_pair(0, 20));
  EXPECT_EQ(progress_.back(), std::make_pair(20, 20));
  // One Identify per absent address, three for the one that answers and three
  // more with the normal reply window.
  EXPECT_EQ(fake::Driver().requests.size(), 2u * (9 + 6));
  // Each rate in the short window (its turnaround of 10 ms as the timing
  // value), the normal window for the module found, then the short one again.
  EXPECT_EQ(fake::Driver().setConfigArgs, (std::array<int32_t, 4>{0x5A5A, 115200, 10, 3}));
  EXPECT_EQ(fake::Driver().Count("SetConfig"), 2 * 3);
}

TEST_F(CtlScan, StopsBeforeTheNextAddress) {
  int asked = 0;
  hooks_.stop = [&] { return ++asked > 3; };
  const ScanResult r = ScanBus(kind::kCom, bus_.data.DriverHandle, {4}, 0, 255, {}, hooks_);
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(r.found.empty());
  EXPECT_EQ(fake::Driver().requests.size(), 3u);
}

TEST_F(CtlScan, FirstStopsAtTheFirstModuleFound) {
  ScanOptions first;
  first.first = true;
  const ScanResult r = ScanBus(kind::kCom, bus_.data.DriverHandle, {4, 8}, 0, 255, first, hooks_);
  ASSERT_EQ(r.found.size(), 1u);
  EXPECT_EQ(r.found[0].address, 5);
  EXPECT_EQ(fake::Driver().requests.size(), 5u + 6u);
  EXPECT_EQ(progress_.back(), std::make_pair(6, 512));
}

// A module that answers within the short wait but not with the window of a
// connection is not reported.
TEST_F(CtlScan, AModuleMustAnswerTheNormalWindowToo) {
  int asked = 0;
  auto inner = fake::Driver().sendHandler;
  fake::Driver().sendHandler = [&asked, inner](const int32_t* rq, int32_t* rp, int32_t& x,
                                               int32_t& ms) {
    // The module answers the short wait's three Identify commands, then no more.
    if (rq[0] == 5 && ++asked > 3) return int32_t{1};
    return inner(rq, rp, x, ms);
  };
  const ScanResult r = ScanBus(kind::kCom, bus_.data.DriverHandle, {4}, 0, 9, {}, hooks_);
  EXPECT_TRUE(r.found.empty());
  EXPECT_EQ(asked, 4);
}

TEST(CtlScanRates, TheSettingsRateFirstThenTheLikeliest) {
  const struct {
    uint8_t settings;
    bool all;
    std::vector<uint8_t> codes;
  } cases[] = {
      {4, false, {4}},
      {7, false, {7}},
      {4, true, {4, 5, 8, 7, 6, 3, 2, 1, 0}},  // 9600 Bd set: not tried twice
      {0, true, {0, 4, 5, 8, 7, 6, 3, 2, 1}},
      {7, true, {7, 4, 5, 8, 6, 3, 2, 1, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScanRateOrder(c.settings, c.all), c.codes) << int(c.settings) << " " << c.all;
  }
}

// At 9600 Bd a silent address costs 11 characters of 1041.67 us and 10 ms, at
// 115200 Bd 11 of 86.8 us and 10 ms; over UDP 20 characters instead of 11.
TEST(CtlScanRates, TheTimeLeftCountsEachAddressAtItsRate) {
  const std::vector<uint8_t> rates{4, 8};
  const struct {
    int done;
    bool serial;
    int64_t micros;
  } cases[] = {
      {0, true, 256 * (11458 + 10000) + 256 * (954 + 10000)},
      {1, true, 255 * (11458 + 10000) + 256 * (954 + 10000)},
      {300, true, 212 * (954 + 10000)},
      {512, true, 0},
      {600, true, 0},
      {0, false, 256 * (20833 + 10000) + 256 * (1736 + 10000)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScanTimeLeftMicros(rates, 256, c.done, 10, c.serial), c.micros)
        << c.done << (c.serial ? " serial" : " UDP");
  }
}

// A module slower than the short wait: its reply is heard during the next
// address's wait as a good frame that is not the reply. The previous address
// gets the normal window and is found; a stray frame with nobody behind it
// finds nothing.
TEST_F(CtlScan, AReplyHeardLateFindsThePreviousAddressWithTheNormalWindow) {
  for (const bool moduleBehind : {true, false}) {
    SCOPED_TRACE(moduleBehind ? "slow module at 5" : "stray frame, nobody at 5");
    fake::Driver().requests.clear();
    auto inner = fake::Driver().sendHandler;
    fake::Driver().sendHandler = [inner, moduleBehind](const int32_t* rq, int32_t* rp, int32_t& x,
                                                       int32_t& ms) {
      const bool shortWindow = fake::Driver().setConfigArgs[3] == kSetConfigScanMode;
      if (rq[0] == 5 && (shortWindow || !moduleBehind)) return int32_t{1};
      if (rq[0] == 6 && shortWindow) return int32_t{3};
      return inner(rq, rp, x, ms);
    };
    const ScanResult r = ScanBus(kind::kCom, bus_.data.DriverHandle, {4}, 0, 9, {}, hooks_);
    fake::Driver().sendHandler = inner;
    if (moduleBehind) {
      ASSERT_EQ(r.found.size(), 1u);
      EXPECT_EQ(r.found[0].address, 5);
      EXPECT_EQ(r.found[0].ident, "QR-360   v.1.00");
    } else {
      EXPECT_TRUE(r.found.empty());
    }
  }
}

// A driver that knows no short window: the scan goes on with the normal one.
TEST_F(CtlScan, ADriverWithoutTheShortWindowScansWithTheNormalOne) {
  fake::Driver().setConfigResultOfMode = [](int32_t mode) { return mode == 3 ? 6 : 0; };
  const ScanResult r = ScanBus(kind::kCom, bus_.data.DriverHandle, {4}, 0, 9, {}, hooks_);
  EXPECT_FALSE(r.shortWait);
  EXPECT_EQ(r.rateStatus, 0);
  ASSERT_EQ(r.found.size(), 1u);
  EXPECT_EQ(fake::Driver().requests.size(), 9u + 3u);
}

// What an inventory reports of a module the scan found: its memory read at its
// rate, the configuration in short, and the memory's hash (checked against one
// computed apart from the program).
TEST_F(CtlScan, InventoryReadsTheFoundModulesMemory) {
  bus_.module.Poke(2, 17);
  bus_.module.Poke(31, 0);  // thermometer off
  const ScanFound found{5, 9600, "QR-360   v.1.00"};
  const InventoryEntry e = ReadInventoryEntry(kind::kCom, bus_.data.DriverHandle, nullptr, found);
  ASSERT_EQ(e.status, 0);
  EXPECT_TRUE(std::equal(e.registers.begin(), e.registers.end(), bus_.module.memory().begin()));
  EXPECT_EQ(RegisterHash(e.registers),
            "9a1317659e3a7850a29780a1a12c35bb286a0181faa1398352b4a66903b6c714");
  EXPECT_EQ(ConfigurationInShort(e.registers),
            "rozsahy 6/6/17/6/6/6, teploměr off, negace DIN 0xFFFFFFFF DOUT 0xFFFFFFFF");
  EXPECT_EQ(ReadInventoryEntry(kind::kCom, bus_.data.DriverHandle, nullptr, {6, 9600, {}}).status,
            1);  // nobody at 6
  EXPECT_EQ(InventoryBackupName(5), "qr360-005.json");
  EXPECT_EQ(InventoryBackupName(255), "qr360-255.json");
  EXPECT_EQ(InventoryBackupName(12, 19200), "qr360-012-19200.json");
}

}  // namespace
