// Several virtual modules on one line: where they sit, their memories in the
// state file, and the console that addresses one of them.
#include <gtest/gtest.h>

#include <fstream>

#include "simulator/Line.h"
#include "simulator/LineConsole.h"
#include "simulator/ServeFrame.h"
#include "simulator/StateFile.h"
#include "tests/support/TempDirectory.h"

using namespace qr360sim;

namespace {

// Whether the module of the station answers an Identify sent to the address.
bool Answers(Station& s, uint8_t address) {
  int delayMs = 0;
  bool noise = false;
  return ServeFrame(s.module, s.faults, zframe::Seal({address, 200, 0, 0, 0, 0, 0, 0}), delayMs,
                    noise)
      .has_value();
}

TEST(SimulatorLine, ModulePlacesAndCounts) {
  const struct {
    const char* text;
    bool ok;
    uint8_t address;
    std::optional<uint8_t> rateCode;
  } cases[] = {
      {"12", true, 12, std::nullopt}, {"0:600", true, 0, 0},
      {"255:115200", true, 255, 8},   {"5:19200", true, 5, 5},
      {"256", false, 0, {}},          {"5:300", false, 0, {}},
      {"5:", false, 0, {}},           {"-1", false, 0, {}},
      {"5:9600x", false, 0, {}},      {"", false, 0, {}},
      {" 5", false, 0, {}},
  };
  for (const auto& c : cases) {
    const auto place = ParseModulePlace(c.text);
    ASSERT_EQ(place.has_value(), c.ok) << c.text;
    if (!place) continue;
    EXPECT_EQ(place->address, c.address) << c.text;
    EXPECT_EQ(place->rateCode, c.rateCode) << c.text;
  }
  EXPECT_EQ(ParseModuleCount("3"), 3u);
  EXPECT_EQ(ParseModuleCount("256"), 256u);
  for (const char* bad : {"0", "257", "x", "", "+2"}) EXPECT_FALSE(ParseModuleCount(bad)) << bad;
}

TEST(SimulatorLine, MemoriesKeepTheStoredAndPlaceTheNew) {
  Memory stored = Module::FactoryMemory();
  stored[reg::kAddress] = 40;
  stored[0] = 9;
  // Alone, a new module is the factory's; on a line, at the address of its place.
  EXPECT_EQ(LineMemories({}, 1, {})[0], Module::FactoryMemory());
  auto line = LineMemories({stored}, 3, {});
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[0], stored);
  EXPECT_EQ(line[1][reg::kAddress], 2);
  EXPECT_EQ(line[2][reg::kAddress], 3);
  // The command line's address and rate win; the rest of the memory stays.
  line = LineMemories({stored}, 2, {{7, 5}, {9, std::nullopt}});
  EXPECT_EQ(line[0][reg::kAddress], 7);
  EXPECT_EQ(line[0][reg::kBaudCode], 5);
  EXPECT_EQ(line[0][0], 9);
  EXPECT_EQ(line[1][reg::kAddress], 9);
  EXPECT_EQ(line[1][reg::kBaudCode], 4);
  EXPECT_EQ(LineMemories({stored, stored, stored}, 1, {}).size(), 1u);
}

TEST(SimulatorLine, StateFileOfOneAndOfSeveralModules) {
  TempDirectory dir;
  const std::string path = dir.Path() + "/sim.state";
  Memory a = Module::FactoryMemory(), b = a;
  a[0] = 11;
  b[reg::kAddress] = 5;
  // One module: the plain register lines, readable as before.
  ASSERT_TRUE(SaveStates(path, {a}));
  std::ifstream one(path);
  const std::string text((std::istreambuf_iterator<char>(one)), {});
  EXPECT_EQ(text.find('['), std::string::npos);
  Memory m{};
  ASSERT_TRUE(LoadOrCreateState(path, m));
  EXPECT_EQ(m, a);
  // Several: each memory back in its place.
  ASSERT_TRUE(SaveStates(path, {a, b, a}));
  std::vector<Memory> back;
  ASSERT_TRUE(LoadStates(path, back));
  EXPECT_EQ(back, (std::vector<Memory>{a, b, a}));
  // Lines before the first section are the first module's; a missing module is factory-made.
  std::ofstream(path) << "0=11\n[modul 3]\n63=5\n";
  ASSERT_TRUE(LoadStates(path, back));
  EXPECT_EQ(back, (std::vector<Memory>{a, Module::FactoryMemory(), b}));
  for (const char* bad : {"[modul 0]\n", "[modul]\n", "[module 2]\n", "[modul 2] x\n", "64=1\n"}) {
    std::ofstream(path) << bad;
    EXPECT_FALSE(LoadStates(path, back)) << bad;
  }
  EXPECT_TRUE(LoadStates(dir.Path() + "/none.state", back));
  EXPECT_TRUE(back.empty());
}

TEST(SimulatorLine, ConsoleAddressesOneModule) {
  Memory at5 = Module::FactoryMemory(), at12 = at5;
  at5[reg::kAddress] = 5;
  at12[reg::kAddress] = 12;
  Line line({Module::FactoryMemory(), at5, at12});
  LineConsole console(line);
  EXPECT_EQ(console.Execute("@12 volt 0 4.5"), "ok");
  EXPECT_EQ(console.Execute("volt 0 1.5"), "ok");  // the first module's
  EXPECT_DOUBLE_EQ(line.at(2).module.input(0).volts, 4.5);
  EXPECT_DOUBLE_EQ(line.at(0).module.input(0).volts, 1.5);
  EXPECT_DOUBLE_EQ(line.at(1).module.input(0).volts, 0.0);
  EXPECT_EQ(console.Execute("@5 drop 2"), "ok");
  EXPECT_EQ(line.at(1).faults.drop, 2);
  EXPECT_EQ(line.at(0).faults.drop, 0);

  // A silent module neither answers nor uses up its faults; the others answer.
  EXPECT_EQ(console.Execute("@5 silent on"), "ok");
  EXPECT_FALSE(Answers(line.at(1), 5));
  EXPECT_EQ(line.at(1).faults.drop, 2);
  EXPECT_TRUE(Answers(line.at(0), 0));
  EXPECT_TRUE(Answers(line.at(2), 12));
  EXPECT_EQ(console.Execute("moduly"),
            "adresa 0, 9600 Bd\nadresa 5, 9600 Bd, odpojen\nadresa 12, 9600 Bd");
  EXPECT_EQ(console.Execute("@5 silent off"), "ok");
  EXPECT_FALSE(Answers(line.at(1), 5));  // its drops come first
  EXPECT_EQ(line.at(1).faults.drop, 1);
  EXPECT_FALSE(Answers(line.at(2), 5));

  for (const char* bad : {"@7 show", "@256 show", "@x show", "@5", "@5 silent", "silent maybe"})
    EXPECT_EQ(console.Execute(bad).rfind("chyba: ", 0), 0u) << bad;
  // The converter and the program are the line's, whichever module is named.
  EXPECT_EQ(console.Execute("@5 unplug 300"), "ok");
  EXPECT_EQ(console.TakeUnplug(), 300);
  EXPECT_FALSE(console.TakeUnplug());
  EXPECT_FALSE(console.QuitRequested());
  console.Execute("@12 quit");
  EXPECT_TRUE(console.QuitRequested());
}

}  // namespace
