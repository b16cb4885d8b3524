// The virtual module's digital settings: what a settings write changes at
// once, and what only the next power-on brings; the console's view of the outputs.
#include <gtest/gtest.h>

#include "simulator/Console.h"
#include "simulator/Module.h"

using namespace qr360sim;

namespace {

Reply Write(Module& m, uint8_t reg, uint8_t value) {
  auto r = m.Handle(Request{m.ActiveAddress(), 103, 0, {0, reg, reg, value, value}});
  EXPECT_TRUE(r && r->status == 0) << int(reg);
  return r.value_or(Reply{});
}

uint32_t ReadDin(Module& m) {
  auto r = m.Handle(Request{m.ActiveAddress(), 0, 64, {}});
  EXPECT_TRUE(r && r->status == 0);
  return r ? (r->r[0] | r->r[1] << 8 | r->r[2] << 16 | uint32_t{r->r[3]} << 24) : 0;
}

TEST(DigitalPowerOn, NegationAndPowerOnStateAfterAPowerCycle) {
  Module m;  // factory: every input and output negated, every output off at power-on
  EXPECT_EQ(m.DoutLogical(), 0u);
  EXPECT_EQ(m.DoutTerminals(), 0xFFFFFFFFu);
  EXPECT_EQ(ReadDin(m), 0xFFFFFFFFu);

  Write(m, 33, 0x08);  // of DIN0..7 only DIN3 negated
  Write(m, 34, 0x00);  // DOUT0..7 not negated
  Write(m, 32, 0x01);  // DOUT0 and DOUT31 on after power-on
  Write(m, 41, 0x80);
  EXPECT_EQ(m.DoutLogical(), 0u);  // the outputs keep their state until power-on
  m.PowerCycle();
  EXPECT_EQ(m.DoutLogical(), 0x80000001u);
  EXPECT_EQ(m.DoutTerminals(), 0x80000001u ^ 0xFFFFFF00u);
  m.dinLevels = 0;
  EXPECT_EQ(ReadDin(m), 0xFFFFFF08u);  // DIN3 inverted, DIN0..2 and DIN4..7 as they are
  m.dinLevels = 0x0000000F;
  EXPECT_EQ(ReadDin(m), 0xFFFFFF07u);
  // The settings are kept in the memory through the power cycle.
  for (auto [reg, value] : {std::pair{32, 0x01}, {33, 0x08}, {34, 0x00}, {41, 0x80}}) {
    EXPECT_EQ(m.memory()[reg], value) << reg;
  }
}

TEST(DigitalPowerOn, ConsoleShowsTheOutputsAsSetAndAtTheTerminals) {
  Module m;
  Faults f;
  Console c(m, f);
  EXPECT_EQ(c.Execute("dout"),
            "výstupy 00000000 00000000 00000000 00000000, "
            "svorky 11111111 11111111 11111111 11111111 (DOUT31..DOUT0)");
  EXPECT_EQ(c.Execute("reg 41 0x80"), "ok");
  EXPECT_EQ(c.Execute("reg 34 0x0F"), "ok");  // of DOUT0..7 only DOUT0..3 negated
  EXPECT_EQ(c.Execute("power"), "ok");
  EXPECT_EQ(c.Execute("dout"),
            "výstupy 10000000 00000000 00000000 00000000, "
            "svorky 01111111 11111111 11111111 00001111 (DOUT31..DOUT0)");
  EXPECT_EQ(c.Execute("dout 1").rfind("chyba: ", 0), 0u);
}

}  // namespace
