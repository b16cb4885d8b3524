// The digital I/O settings dialog with the real COM driver library and
// qr360-sim on its pseudo-terminal: what it writes is what the module keeps
// through a power cycle, and what the module then does with it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>

#include "common/ModuleAccess.h"
#include "config/NastavDIO.h"
#include "connection/Inicializace.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SimulatorTest.h"

namespace {

class DigitalSettingsEndToEnd : public SimulatorTest {
 protected:
  void SetUp() override {
    SimulatorTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ConnectCom1());
  }

  // Runs one button of a freshly opened dialog; returns its status text.
  QString Run(const char* button, TConfig& image, bool showImage) {
    TForm14 form;
    form.SetData(&data_);
    form.show();
    if (showImage) form.ZapisOkno(image);
    form.findChild<QPushButton*>(button)->click();
    form.PrectiOkno(image);
    return form.StatusText();
  }
};

// Channel 31 first, a space between bytes, as the console prints outputs.
std::string Bits(uint32_t v) {
  std::string s;
  for (int n = 31; n >= 0; --n) {
    s += (v >> n) & 1 ? '1' : '0';
    if (n % 8 == 0 && n > 0) s += ' ';
  }
  return s;
}

TEST_F(DigitalSettingsEndToEnd, APatternWrittenIsReadBackAfterAPowerCycleAndTakesEffect) {
  TConfig pattern = DefaultConfig();
  const uint8_t din[4] = {0x08, 0x5A, 0xC3, 0x0F};  // of DIN0..7 only DIN3 negated
  const uint8_t dout[4] = {0x12, 0x34, 0x56, 0x78};
  const uint8_t powerOn[4] = {0x81, 0x42, 0x24, 0x18};
  for (int i = 0; i < 4; ++i) {
    pattern.DinNegation[i] = din[i];
    pattern.DoutNegation[i] = dout[i];
    pattern.DoutPowerOn[i] = powerOn[i];
  }
  TConfig written = pattern;
  EXPECT_EQ(Run("Button1", written, true), " Konfigurace zapsána.");

  EXPECT_EQ(sim_.Command("power"), "ok");
  TConfig read = DefaultConfig();
  EXPECT_EQ(Run("Button2", read, false), " Konfigurace přečtena.");
  EXPECT_EQ(read, pattern);

  // The outputs start in their power-on state, negated at the terminals.
  const uint32_t on = 0x18244281u, negated = 0x78563412u;
  EXPECT_EQ(sim_.Command("dout"),
            "výstupy " + Bits(on) + ", svorky " + Bits(on ^ negated) + " (DOUT31..DOUT0)");

  // DIN3 is reported inverted, its neighbours as they are.
  const struct {
    const char* levels;
    uint8_t byte0;
  } inputs[] = {{"din 0", 0x08}, {"din 3 1", 0x00}, {"din 0x000000F7", 0xFF}};
  for (const auto& in : inputs) {
    ASSERT_EQ(sim_.Command(in.levels), "ok");
    TCommandBytes bytes{};
    ASSERT_EQ(ReadChannelBytes(TargetOf(data_), channel::kDigital, bytes), 0);
    EXPECT_EQ(bytes[1], in.byte0) << in.levels;
  }
}

}  // namespace
