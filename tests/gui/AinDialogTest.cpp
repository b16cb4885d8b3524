/*
 * Drives the analog input range form through its widgets against a module model, then checks the
 * widgets, register 0 and the record. An entry's position in the range list is the range code
 * itself, so reordering the list would change what is written. Button2 reads the module into the
 * form, Button1 writes the form to the module, and Button3 takes the choice into the record and
 * hides the form.
 */
#include <QComboBox>
#include <QLabel>

#include "config/InputRanges.h"
#include "config/NastavAIN.h"
#include "tests/gui/SettingsDialogFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

using AinDialogTest = SettingsDialogFixture<TForm13>;

TEST_F(AinDialogTest, ControlsListTheRangesInCodeOrder) {
  EXPECT_EQ(form_.objectName(), "Form13");
  EXPECT_EQ(form_.windowTitle(), "Nastavení analogových vstupů");
  EXPECT_EQ(Find<QLabel>("Label1")->text(), "AIN0");
  EXPECT_EQ(Find<QLabel>("Label7")->text(), "Rozsah");
  QComboBox* ranges = Find<QComboBox>("ComboBox1");
  EXPECT_FALSE(ranges->isEditable());
  ASSERT_EQ(ranges->count(), 32);
  const struct {
    int code;
    const char* name;
  } samples[] = {{0, "+/- 20mV"},          {6, "+/- 2V"}, {7, "TC typ M"}, {17, "100 ohm"},
                 {21, "Pt100 E (0.0385)"}, {25, "KTY10"}, {31, "BIN 32x"}};
  for (const auto& s : samples) EXPECT_EQ(ranges->itemText(s.code), s.name) << s.code;
  for (int code = 0; code < 32; ++code) EXPECT_EQ(ranges->itemText(code), InputRanges()[code].name);
  EXPECT_EQ(ranges->currentText(), "+/- 2V");  // the record's default image
  EXPECT_EQ(form_.StatusText(), " ");
}

// The low five bits of register 0 select the range: 0x26 & 0x1F is 6, 0xFF gives 31 and 0x20 gives
// 0.
TEST_F(AinDialogTest, UpperBitsAreShownAsTheLowFiveAndClearedByTheNextWrite) {
  const struct {
    uint8_t stored;
    const char* shown;
    uint8_t written;
  } cases[] = {
      {0x26, "+/- 2V", 6}, {0xFF, "BIN 32x", 31}, {0x20, "+/- 20mV", 0}, {12, "TC typ K", 12}};
  for (const auto& c : cases) {
    bus_.module.Poke(0, c.stored);
    Click("Button2");
    EXPECT_EQ(form_.StatusText(), " Konfigurace přečtena.");
    EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentText(), c.shown) << int(c.stored);
    Click("Button1");
    EXPECT_EQ(form_.StatusText(), " Konfigurace zapsána.");
    EXPECT_EQ(bus_.module.memory()[0], c.written) << int(c.stored);
  }
}

TEST_F(AinDialogTest, OkTakesThePickedRangeIntoTheRecord) {
  Find<QComboBox>("ComboBox1")->setCurrentIndex(19);
  Click("Button3");
  EXPECT_EQ(bus_.data.Config.AinRange, 19);
  // Comparing whole records shows that OK changes no other field.
  TConfig rest = DefaultConfig();
  rest.AinRange = 19;
  EXPECT_EQ(bus_.data.Config, rest);
  EXPECT_FALSE(form_.isVisible());
}

}  // namespace
