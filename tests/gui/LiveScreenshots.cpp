/*
 * Brings each window to a filled state by a direct tick or a write, and saves only when all four
 * are ready.
 */
#include "tests/gui/LiveScreenshots.h"

#include <QCheckBox>

#include "live/OkamAIN.h"
#include "live/OkamDIN.h"
#include "live/OkamDOUT.h"
#include "live/StatReg.h"

bool SaveLiveWindows(TData& data, const std::function<bool(QWidget&, const char* name)>& save) {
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
  // CheckBoxN stands for output N-1, so these are bits 0, 1, 8 and 31.
  for (int n : {1, 2, 9, 32}) {
    dout.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n))->setChecked(true);
  }
  dout.Button1Click();
  // A failed save ends the chain, and the pictures after it are not made.
  return save(ain, "live-analog-window") && save(din, "live-inputs-window") &&
         save(status, "live-status-window") && save(dout, "live-outputs-window");
}
