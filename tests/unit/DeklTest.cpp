/*
 * Checks that a connection record gets its defaults back even where fields held other values, and
 * that it counts as usable only once both the connected flag and a driver handle are set, which a
 * fresh record lacks.
 */
#include <gtest/gtest.h>

#include "common/Dekl.h"

TEST(ConnectionRecord, FreshRecordHasItsDefaults) {
  TData d{};
  // Values other than the defaults, so that a field SetDefaults left alone would show up below.
  d.InterfaceKind = 9;
  d.InitParams.fill(3);
  d.Connected = 1;
  d.ModuleIdent = "x";
  SetDefaults(&d);
  EXPECT_EQ(d.InterfaceKind, 0);
  EXPECT_EQ(d.ModuleAddress, 0);
  EXPECT_EQ(d.BaudRate, 9600u);
  EXPECT_EQ(d.IsaBaseAddress, 0x300);
  EXPECT_EQ(d.ComPort, 1);
  EXPECT_EQ(d.ConverterIpAddress, "192.168.0.99");
  EXPECT_EQ(d.LanIpAddress, "192.168.0.99");
  EXPECT_EQ(d.ConverterUdpPort, 5000u);
  EXPECT_EQ(d.LanUdpPort, 5000u);
  EXPECT_EQ(d.ConverterUdpTimeout, 100u);
  EXPECT_EQ(d.LanUdpTimeout, 100u);
  EXPECT_EQ(d.StatusText, "Připojení modulu dosud neinicializováno");
  EXPECT_EQ(d.DriverHandle, 0);
  EXPECT_EQ(d.Connected, 0);
  EXPECT_TRUE(d.ModuleIdent.isEmpty());
  EXPECT_EQ(d.InitParams, TInitParams{});
  const std::array<uint8_t, 16> image = {0x01, 0x04, 0x06, 0x81, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(d.Config.Bytes(), image);
  EXPECT_EQ(DefaultConfig().Bytes(), image);
  SetDefaults(nullptr);  // ignored
}

TEST(ConnectionRecord, ConnectionCheck) {
  TData d{};
  SetDefaults(&d);
  EXPECT_FALSE(ConnectionUsable(nullptr));
  EXPECT_FALSE(ConnectionUsable(&d));
  d.Connected = 1;
  // The flag alone is not enough, as the handle is still the 0 of a fresh record.
  EXPECT_FALSE(ConnectionUsable(&d));
  d.DriverHandle = 5;
  EXPECT_TRUE(ConnectionUsable(&d));
}
