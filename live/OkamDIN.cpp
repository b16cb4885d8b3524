/*
 * Fills the shared bits window with 32 numbered input labels, its own measures and the poll that
 * reads the digital inputs.
 */
#include "live/OkamDIN.h"

#include "live/LiveTexts.h"

namespace {

std::array<QString, 32> InputNames() {
  std::array<QString, 32> names;
  for (int n = 0; n < 32; ++n) names[n] = texts::live::kDin + QString::number(n);
  return names;
}

}  // namespace

TForm11::TForm11(QWidget* parent)
    : TBitsWindow(parent, "Form11", texts::live::kDinCaption, Shape{{436, 282}, 24, 104, 100},
                  InputNames(), DigitalInputsPoll()) {}
