// The bus scan against a module in this process.
#include <gtest/gtest.h>

#include "ctl/Scan.h"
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
  const ScanResult r = ScanBus(kind::kCom, bus_.data.DriverHandle, {4, 8}, 0, 9, hooks_);
  EXPECT_FALSE(r.stopped);
  ASSERT_EQ(r.found.size(), 2u);  // the in-process driver ignores the rate
  EXPECT_EQ(r.found[0].address, 5);
  EXPECT_EQ(r.found[0].baud, 9600u);
  EXPECT_EQ(r.found[0].ident, "QR-360   v.1.00");
  EXPECT_EQ(r.found[1].baud, 115200u);
  EXPECT_EQ(seen, std::vector<uint8_t>({5, 5}));
  ASSERT_EQ(progress_.size(), 21u);
  EXPECT_EQ(progress_.front(), std::make_pair(0, 20));
  EXPECT_EQ(progress_.back(), std::make_pair(20, 20));
  // One Identify per absent address, three for the one that answers.
  EXPECT_EQ(fake::Driver().requests.size(), 2u * (9 + 3));
}

TEST_F(CtlScan, StopsBeforeTheNextAddress) {
  int asked = 0;
  hooks_.stop = [&] { return ++asked > 3; };
  const ScanResult r = ScanBus(kind::kCom, bus_.data.DriverHandle, {4}, 0, 255, hooks_);
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(r.found.empty());
  EXPECT_EQ(fake::Driver().requests.size(), 3u);
}

}  // namespace
