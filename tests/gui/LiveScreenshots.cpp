#include "tests/gui/LiveScreenshots.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "connection/Inicializace.h"
#include "live/OkamAIN.h"
#include "live/OkamDIN.h"
#include "live/OkamDOUT.h"
#include "live/StatReg.h"
#include "tests/support/SimProcess.h"

bool SaveLiveWindows(const std::function<bool(QWidget&, const char*)>& save) {
  QTemporaryDir simDir;
  SimProcess sim(simDir.path().toStdString());
  if (!sim.Started()) return false;
  for (const char* line : {"volt 0 -1.2345", "itemp 23.4", "reg 33 0", "reg 36 0", "reg 39 0",
                           "reg 42 0", "din 0xFF008001", "status 0x80000072"}) {
    if (sim.Command(line) != "ok") return false;
  }
  SetDriverDirectory(
      PrepareDriverDirectory(simDir.path().toStdString(), "[ZCOM380]\nCOM1=" + sim.Pty() + "\n"));
  TData data{};
  SetDefaults(&data);
  ConnectionControls controls{"0", "1", "", "", 4, 0};
  InitializeConnection(data, controls, [](const QString&, bool) {});
  bool ok = data.Connected == 1;

  TForm3 ain;
  ain.SetData(&data);
  ain.show();
  ain.Timer1Timer();
  TForm11 din;
  din.SetData(&data);
  din.show();
  din.Timer1Timer();
  TForm15 status;
  status.SetData(&data);
  status.show();
  status.Timer1Timer();
  TForm9 dout;
  dout.SetData(&data);
  dout.show();
  for (int n : {1, 2, 9, 32}) {
    dout.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n))->setChecked(true);
  }
  dout.Button1Click();
  ok = save(ain, "live-analog-window") && save(din, "live-inputs-window") &&
       save(status, "live-status-window") && save(dout, "live-outputs-window") && ok;

  if (data.Connected) DriverDone(data.InterfaceKind, data.DriverHandle);
  SetDriverDirectory("");
  return ok;
}
