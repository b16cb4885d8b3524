/*
 * Drives the thermometer settings dialog through its radio buttons and compares them with byte 31
 * of the simulated module's memory. Bit 7 follows the on/off pair and bit 0 the unit pair. Button1
 * writes the byte from the selection, and Button2 reads it back into the buttons. The tests go in
 * both directions: clicks to byte, and byte to selection to byte.
 */
#include <QGroupBox>
#include <QRadioButton>

#include "config/NastavIT.h"
#include "tests/gui/SettingsDialogFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

class ThermometerDialogTest : public SettingsDialogFixture<TForm4> {
 protected:
  QRadioButton* Radio(int n) { return Find<QRadioButton>(QStringLiteral("RadioButton%1").arg(n)); }
  // Which of RadioButton1..4 are selected, as "0101".
  QString Selected() {
    QString s;
    for (int n = 1; n <= 4; ++n) s += Radio(n)->isChecked() ? '1' : '0';
    return s;
  }
};

TEST_F(ThermometerDialogTest, ControlsAndTheDefault) {
  EXPECT_EQ(form_.objectName(), "Form4");
  EXPECT_EQ(form_.windowTitle(), " Nastavení interního teploměru");
  EXPECT_EQ(Find<QGroupBox>("GroupBox1")->title(), " Měření teploty ");
  EXPECT_EQ(Find<QGroupBox>("GroupBox2")->title(), " Jednotka ");
  const char* captions[] = {"vypnuto", "zapnuto", "dílky", "°C"};
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(Radio(n)->text(), captions[n - 1]);
    // Qt makes sibling radio buttons exclude each other by parent widget, so the two group boxes
    // let each pair keep a selection of its own.
    EXPECT_EQ(Radio(n)->parentWidget()->objectName(), n <= 2 ? "GroupBox1" : "GroupBox2");
  }
  EXPECT_EQ(Selected(), "0101");  // 0x81: on, degrees Celsius
  Radio(1)->click();              // each pair excludes only its own partner
  EXPECT_EQ(Selected(), "1001");
}

TEST_F(ThermometerDialogTest, TheFourCombinationsWriteTheRegisterFromNothing) {
  const struct {
    int onOff, unit;  // the radio buttons clicked
    uint8_t value;
  } cases[] = {{1, 3, 0x00}, {1, 4, 0x01}, {2, 3, 0x80}, {2, 4, 0x81}};
  for (const auto& c : cases) {
    // Poked afresh for each case, so that a write merging with the stored byte would show: 0x7E
    // merged with 0x81 would give 0xFF, not 0x81.
    bus_.module.Poke(31, 0x7E);  // bits 1 to 6 set in the module
    Radio(c.onOff)->click();
    Radio(c.unit)->click();
    Click("Button1");
    EXPECT_EQ(form_.StatusText(), " Konfigurace zapsána.");
    EXPECT_EQ(bus_.module.memory()[31], c.value) << c.onOff << c.unit;
  }
}

TEST_F(ThermometerDialogTest, BitsOneToSixReadFromTheModuleAreWrittenBackAsZero) {
  const struct {
    uint8_t stored;
    const char* selected;
    uint8_t written;
  } cases[] = {
      {0xFF, "0101", 0x81}, {0x7E, "1010", 0x00}, {0xFE, "0110", 0x80}, {0x7F, "1001", 0x01}};
  for (const auto& c : cases) {
    bus_.module.Poke(31, c.stored);
    // No radio button is clicked between reading and writing, so the byte written comes from what
    // the read selected. For 0xFE, bit 7 is set and bit 0 clear, giving "0110", which writes 0x80.
    Click("Button2");
    EXPECT_EQ(Selected(), c.selected) << int(c.stored);
    Click("Button1");
    EXPECT_EQ(bus_.module.memory()[31], c.written) << int(c.stored);
  }
}

}  // namespace
