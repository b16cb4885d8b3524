/*
 * Places the controls of the live value windows at fixed pixel positions and writes a tick's
 * result into them. Channel n goes to column n / 8, row n % 8 and element n of the returned array,
 * so ShowBits can pair bit n with its label by index alone.
 */
#include "live/LiveLayout.h"

#include <QCheckBox>
#include <QLabel>

#include "ui/StatusBar.h"
#include "ui/Widgets.h"

namespace {

constexpr int kRowPitch = 16;
constexpr int kColumnsTop = 24;
constexpr int kNameWidth = 48;
constexpr int kBoxWidth = 25;
constexpr int kBoxHeight = 145;
constexpr int kBoxInnerTop = 8;  // first state row inside a box

QByteArray Numbered(const char* kind, int n) {
  return QByteArray(kind) + QByteArray::number(n);
}

}  // namespace

void ShowBits(const std::array<QLabel*, 32>& states, const BitsShown& shown, TStatusBar* bar) {
  if (shown.bits) {
    for (int n = 0; n < 32; ++n) states[n]->setText(QString::fromStdString(shown.bits->Text(n)));
  }
  if (shown.status) bar->SetText(0, *shown.status);
}

std::array<QLabel*, 32> MakeChannelColumns(QWidget* parent, const std::array<QString, 32>& names,
                                           int left, int columnPitch) {
  std::array<QLabel*, 32> states{};
  for (int k = 0; k < 4; ++k) {
    const int x = left + k * columnPitch;
    QLabel* box = MakePanel(parent, Numbered("Panel", k + 1).constData());
    // The box starts 8 pixels above the first name, at y 16, to leave a border over its first
    // state row.
    box->setGeometry(x + kNameWidth, kColumnsTop - kBoxInnerTop, kBoxWidth, kBoxHeight);
    for (int i = 0; i < 8; ++i) {
      const int n = 8 * k + i;
      const int y = kColumnsTop + i * kRowPitch;
      QLabel* name = MakeLabel(parent, Numbered("Label", n + 1).constData(), names[n]);
      name->setGeometry(x, y, kNameWidth - 4, kRowPitch);
      states[n] = MakeLabel(box, Numbered("Label", 33 + n).constData(), QStringLiteral("0"));
      states[n]->setAlignment(Qt::AlignCenter);
      // These coordinates are relative to the box, the label's parent: row 3 lies at 8 + 48 = 56
      // inside it, which is 72 in the window, level with its name.
      states[n]->setGeometry(2, kBoxInnerTop + i * kRowPitch, kBoxWidth - 4, kRowPitch);
    }
  }
  return states;
}

std::array<QCheckBox*, 32> MakeCheckBoxColumns(QWidget* parent, const QString& prefix, int left,
                                               int columnPitch) {
  std::array<QCheckBox*, 32> boxes{};
  for (int n = 0; n < 32; ++n) {
    boxes[n] =
        MakeCheckBox(parent, Numbered("CheckBox", n + 1).constData(), prefix + QString::number(n));
    // Channel 13 lands in column 1, row 5: one columnPitch right of left, and 24 + 5 * 16 = 104
    // down.
    boxes[n]->setGeometry(left + (n / 8) * columnPitch, kColumnsTop + (n % 8) * kRowPitch,
                          columnPitch - 8, kRowPitch);
  }
  return boxes;
}

TStatusBar* MakeBottomStatusBar(QWidget* window) {
  auto* bar = new TStatusBar({100}, window);
  // The position is computed once from the window's current size, so the window must have its
  // final size before this call.
  const int height = bar->sizeHint().height();
  bar->setGeometry(0, window->height() - height, window->width(), height);
  return bar;
}
