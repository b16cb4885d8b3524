/*
 * Checks the 96 check boxes of the digital settings form against the configuration image and the
 * module's registers. The boxes form three groups of 32: input negation, output negation and
 * power-on state of the outputs. Inside a group, number n belongs to byte n / 8 and bit n % 8. In
 * the module the three groups are interleaved, so consecutive bytes of one group are three
 * registers apart.
 */
#include <QCheckBox>
#include <QGroupBox>

#include "config/NastavDIO.h"
#include "tests/gui/SettingsDialogFixture.h"
#include "tests/support/QtPrinters.h"

namespace {

class DigitalDialogTest : public SettingsDialogFixture<TForm14> {
 protected:
  QCheckBox* Box(int k) { return Find<QCheckBox>(QStringLiteral("CheckBox%1").arg(k)); }
  // Clears all boxes first, so the result does not depend on what was ticked before.
  void TickOnly(std::initializer_list<int> ticked) {
    for (int k = 1; k <= 96; ++k) Box(k)->setChecked(false);
    for (int k : ticked) Box(k)->setChecked(true);
  }
  // The ticked boxes among CheckBox<first> .. CheckBox<first + 31>, as their numbers.
  std::vector<int> Ticked(int first) {
    std::vector<int> ticked;
    for (int k = first; k < first + 32; ++k) {
      if (Box(k)->isChecked()) ticked.push_back(k);
    }
    return ticked;
  }
  std::vector<int> All(int first) {
    std::vector<int> all;
    for (int k = first; k < first + 32; ++k) all.push_back(k);
    return all;
  }
};

TEST_F(DigitalDialogTest, GroupsBoxesAndTheDefaults) {
  EXPECT_EQ(form_.objectName(), "Form14");
  EXPECT_EQ(form_.windowTitle(), "Nastavení digitálních vstupů/výstupů");
  const struct {
    const char* group;
    const char* title;
    const char* prefix;
  } groups[] = {{"GroupBox1", " Negace DIN ", "DIN"},
                {"GroupBox2", "Negace DOUT ", "DOUT"},
                {"GroupBox3", " Počáteční stav DOUT ", "DOUT"}};
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(Find<QGroupBox>(groups[g].group)->title(), groups[g].title);
    for (int n = 0; n < 32; ++n) {
      QCheckBox* box = Box(1 + 32 * g + n);
      EXPECT_EQ(box->text(), groups[g].prefix + QString::number(n));
      EXPECT_EQ(box->parentWidget()->objectName(), groups[g].group);
    }
  }
  // Right after start: every negation on, every output off at power-on.
  EXPECT_EQ(Ticked(1), All(1));
  EXPECT_EQ(Ticked(33), All(33));
  EXPECT_EQ(Ticked(65), std::vector<int>{});
}

TEST_F(DigitalDialogTest, EachBoxIsItsOwnBitOfItsField) {
  // Byte 4 + n / 8 for the input negation, 8 + n / 8 for the output
  // negation, 12 + n / 8 for the power-on state; bit n % 8.
  const int firstByte[3] = {4, 8, 12};
  for (int k = 1; k <= 96; ++k) {
    // For example, k = 49 gives g = 1 and n = 16: byte 8 + 2 = 10, bit 0.
    const int g = (k - 1) / 32, n = (k - 1) % 32;
    TickOnly({k});
    TConfig image = DefaultConfig();
    EXPECT_EQ(form_.PrectiOkno(image), " ");
    // The first four bytes are the defaults, which the form must leave alone; the remaining twelve
    // start at zero.
    std::array<uint8_t, 16> expected{1, 4, 6, 0x81};
    expected[firstByte[g] + n / 8] = static_cast<uint8_t>(1u << (n % 8));
    EXPECT_EQ(image.Bytes(), expected) << "CheckBox" << k;
    // And back: the image ticks the same box only.
    TickOnly({});
    form_.ZapisOkno(image);
    int ticked = 0;
    for (int j = 1; j <= 96; ++j) ticked += Box(j)->isChecked();
    EXPECT_TRUE(Box(k)->isChecked() && ticked == 1) << "CheckBox" << k;
  }
}

// Byte i of a group goes to register 32 + 3 * i for the power-on state, 33 + 3 * i for the input
// negation and 34 + 3 * i for the output negation. DIN9 is byte 1, bit 1, hence 0x02 in register
// 36.
TEST_F(DigitalDialogTest, WritingSingleTickedBoxes) {
  const struct {
    int box;
    std::vector<std::pair<int, uint8_t>> registers;
  } cases[] = {
      // "DIN9" of " Negace DIN ": 0x02 to register 36, the other input bytes 0.
      {10, {{33, 0x00}, {36, 0x02}, {39, 0x00}, {42, 0x00}}},
      // "DOUT31" of " Počáteční stav DOUT ": 0x80 to register 41.
      {96, {{32, 0x00}, {35, 0x00}, {38, 0x00}, {41, 0x80}}},
      // "DOUT16" of "Negace DOUT ".
      {49, {{34, 0x00}, {37, 0x00}, {40, 0x01}, {43, 0x00}}},
  };
  for (const auto& c : cases) {
    TickOnly({c.box});
    Click("Button1");
    EXPECT_EQ(form_.StatusText(), " Konfigurace zapsána.");
    for (auto [reg, value] : c.registers) {
      EXPECT_EQ(bus_.module.memory()[reg], value) << "CheckBox" << c.box << " register " << reg;
    }
  }
}

TEST_F(DigitalDialogTest, WriteRunsTheTwelveRegistersWithTheirProgress) {
  // What the status bar shows when each register's write goes out.
  std::vector<std::pair<int, QString>> atWrite;
  auto inner = fake::Driver().sendHandler;
  fake::Driver().sendHandler = [&, inner](const int32_t* rq, int32_t* rp, int32_t& x, int32_t& ms) {
    // The status text is taken before the request is passed on, so it shows the progress made up
    // to that write.
    if (rq[1] == 103) atWrite.emplace_back(rq[4], form_.StatusText());
    return inner(rq, rp, x, ms);
  };
  Click("Button1");
  const int order[] = {32, 35, 38, 41, 33, 36, 39, 42, 34, 37, 40, 43};
  // Writes already done as a rounded-down percentage of twelve: after 5 of them, 500 / 12 gives
  // 41.
  const int before[] = {0, 8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91};
  ASSERT_EQ(atWrite.size(), 12u);
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(atWrite[k].first, order[k]);
    EXPECT_EQ(atWrite[k].second,
              QStringLiteral(" Probíhá zápis konfigurace do modulu (%1 %)").arg(before[k]));
  }
  EXPECT_EQ(form_.StatusText(), " Konfigurace zapsána.");
}

// The power-on group is read first and reaches its boxes although the next group fails at its
// first register. The zeros poked into the other groups would clear their boxes if they were taken
// over.
TEST_F(DigitalDialogTest, ReadFailingAtRegister33KeepsTheEarlierNegationBoxes) {
  for (int i = 0; i < 4; ++i) {
    // Bits 1, 3, 5 and 7 of bytes 0 to 3, for example 8 + 3 = 11 for the second.
    bus_.module.Poke(32 + 3 * i, static_cast<uint8_t>(1u << (2 * i + 1)));  // DOUT1, 11, 21, 31
    bus_.module.Poke(33 + 3 * i, 0x00);
    bus_.module.Poke(34 + 3 * i, 0x00);
  }
  RefuseRead(33, 22);
  Click("Button2");
  EXPECT_EQ(form_.StatusText(), " chyba ovladače 22");
  EXPECT_EQ(Ticked(65), (std::vector<int>{65 + 1, 65 + 11, 65 + 21, 65 + 31}));
  EXPECT_EQ(Ticked(1), All(1));  // the dialog's earlier values
  EXPECT_EQ(Ticked(33), All(33));
}

}  // namespace
