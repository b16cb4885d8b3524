// The fixture of the end-to-end tests of the windows: qr360-sim on a
// pseudo-terminal behind a link that drivers.ini names as COM1 (as a
// converter's /dev/serial/by-id name), the real driver libraries, and a
// connection record that ConnectCom1 connects as the connection dialog does.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/Dekl.h"
#include "connection/Inicializace.h"
#include "tests/support/SimProcess.h"

class SimulatorTest : public ::testing::Test {
 protected:
  SimulatorTest() = default;
  // qr360-sim with further options (several modules on the line).
  explicit SimulatorTest(std::vector<std::string> simOptions)
      : sim_(tmp_.path().toStdString(), WithLink(std::move(simOptions))) {}

  void SetUp() override {
    ASSERT_TRUE(sim_.Started());
    SetDriverDirectory(
        PrepareDriverDirectory(tmp_.path().toStdString(), "[ZCOM380]\nCOM1=" + link_ + "\n"));
    SetDefaults(&data_);
  }
  void TearDown() override {
    if (data_.Connected) DriverDone(data_.InterfaceKind, data_.DriverHandle);
    SetDriverDirectory("");
  }
  // COM1, module address 0, 9600 Bd; true when connected.
  bool ConnectCom1() {
    const ConnectionSettings controls{.interfaceKind = kind::kCom, .comPort = 1, .rateCode = 4};
    InitializeConnection(data_, controls, [](const QString&, bool) {});
    return data_.Connected == 1;
  }

  std::vector<std::string> WithLink(std::vector<std::string> options) const {
    options.insert(options.begin(), {"--link", link_});
    return options;
  }

  QTemporaryDir tmp_;
  const std::string link_ = tmp_.path().toStdString() + "/COM1";
  SimProcess sim_{tmp_.path().toStdString(), {"--link", link_}};
  TData data_{};
};
