// qr360-trend on a line of several modules: each module read in turn on one
// connection (in-process modules behind the fake driver), and the names its
// curves and status bar give them.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "live/ValueWord.h"
#include "tests/support/InProcessModule.h"
#include "tests/support/QtPrinters.h"
#include "trend/ModuleNames.h"
#include "trend/TrendPoll.h"

namespace {

// Modules at addresses 1, 5 and 12 on the fake driver's line; each answers
// at its own address only, unless silenced.
class TrendLinePollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Connect());
    for (size_t i = 0; i < modules_.size(); ++i) {
      qr360sim::Module& m = modules_[i];
      m.Poke(qr360sim::reg::kAddress, kAddresses[i]);
      m.PowerCycle();
      m.input(0).volts = 1.0 + static_cast<double>(i);
      fake::AttachModule(m);
      answers_.push_back(fake::Driver().sendHandler);
    }
    modules_[1].Poke(0, 0xFA);  // the module at 5 reads input 0 in raw counts
    modules_[1].input(0).volts = -1.25;
    fake::Driver().sendHandler = [this](const int32_t* rq, int32_t* rp, int32_t& x,
                                        int32_t& ms) -> int32_t {
      requests_.push_back({rq[0], rq[1]});
      if (silent_.count(static_cast<uint8_t>(rq[0])) != 0) return 1;
      for (const auto& answer : answers_) {
        if (answer(rq, rp, x, ms) == 0) return 0;
      }
      return 1;  // nobody at that address: no answer
    };
  }
  std::vector<TrendTick> Tick(TTrendLinePoll& poll) {
    requests_.clear();
    // A module's tick starts when its first request is still to go out.
    return poll.Tick(TargetOf(bus_.data), 1, [this] {
      return std::pair<int64_t, int64_t>(static_cast<int64_t>(requests_.size()), 0);
    });
  }

  static constexpr std::array<uint8_t, 3> kAddresses = {1, 5, 12};
  InProcessModule bus_;
  std::array<qr360sim::Module, 3> modules_;
  std::vector<fake::SendHandler> answers_;
  std::vector<std::array<int32_t, 2>> requests_;  // address, command
  std::set<uint8_t> silent_;
};

TEST_F(TrendLinePollTest, EachModuleInTurnAndASilentOneFailsAlone) {
  TTrendLinePoll poll({12, 1, 5});
  std::vector<TrendTick> t = Tick(poll);
  // Each module its unit register, then its value, in the order given.
  EXPECT_EQ(requests_, (std::vector<std::array<int32_t, 2>>{
                           {12, 102}, {12, 0}, {1, 102}, {1, 0}, {5, 102}, {5, 0}}));
  ASSERT_EQ(t.size(), 3u);
  const struct {
    uint8_t address;
    int64_t startsAt;
    const char* value;
    const char* unit;
  } first[] = {{12, 0, "3.0000", "V"}, {1, 2, "1.0000", "V"}, {5, 4, "-1250", "d"}};
  for (size_t i = 0; i < t.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[i].address, first[i].address);
    EXPECT_EQ(t[i].elapsedMs, first[i].startsAt);
    EXPECT_EQ(t[i].status, 0);
    EXPECT_EQ(t[i].channels, 1);
    EXPECT_EQ(RawText(t[i].raw[0], QLocale::c()), first[i].value);
    EXPECT_EQ(t[i].units[0], first[i].unit);
  }

  // The module at 1 falls silent: its tick fails, the one after it is read.
  silent_ = {1};
  modules_[2].input(0).volts = 2.5;
  t = Tick(poll);
  EXPECT_EQ(requests_, (std::vector<std::array<int32_t, 2>>{{12, 0}, {1, 0}, {5, 0}}));
  EXPECT_EQ(t[0].status, 0);
  EXPECT_EQ(t[1].status, 1);
  EXPECT_EQ(t[2].status, 0);
  EXPECT_EQ(RawText(t[0].raw[0], QLocale::c()), "2.5000");  // read anew
  EXPECT_EQ(RawText(t[2].raw[0], QLocale::c()), "-1250");

  // Back again, a module without a unit (nobody at 200) fails on its own.
  silent_.clear();
  TTrendLinePoll withAbsent({1, 200});
  t = Tick(withAbsent);
  EXPECT_EQ(t[0].status, 0);
  EXPECT_EQ(RawText(t[0].raw[0], QLocale::c()), "1.0000");
  EXPECT_EQ(t[1].status, 1);
  EXPECT_EQ(t[1].address, 200);
}

TEST(TrendModuleNames, CurvesAndFailingModules) {
  EXPECT_EQ(CurveName(0, 12, false), "Vstup 0");
  EXPECT_EQ(CurveName(0, 12, true), "12: Vstup 0");
  EXPECT_EQ(CurveName(kTemperatureChannel, 5, true), "5: Interní teplota");
  EXPECT_EQ(AddressesText({1, 5, 12}), "1, 5, 12");

  using Failing = std::vector<std::pair<uint8_t, QString>>;
  const struct {
    Failing failing;
    const char* line;
  } cases[] = {
      {{}, ""},
      {{{5, " Modul neodpovídá"}}, " Adresa 5: Modul neodpovídá"},
      {{{5, " Modul neodpovídá"}, {12, " Modul neodpovídá"}}, " Adresy 5, 12: Modul neodpovídá"},
      {{{12, " Modul neodpovídá"}, {1, " Chybný kontrolní součet"}, {5, " Modul neodpovídá"}},
       " Adresy 12, 5: Modul neodpovídá; adresa 1: Chybný kontrolní součet"},
  };
  for (const auto& c : cases) EXPECT_EQ(FailingModulesLine(c.failing), QString::fromUtf8(c.line));
}

}  // namespace
