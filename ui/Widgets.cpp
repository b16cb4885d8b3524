/*
 * Creates the windows' controls, each with a parent that owns it and an object name to find it by.
 * The simple makers only construct and name; the panel, the baud rate list and the check box grid
 * add looks, contents or layout of their own. Names are converted as Latin-1, so they should be
 * plain ASCII.
 */
#include "ui/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "driver/ValueEncodings.h"

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* w = new QLabel(text, parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name) {
  auto* w = new QLineEdit(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QComboBox* MakeComboBox(QWidget* parent, const char* name, const QStringList& items) {
  auto* w = new QComboBox(parent);
  w->setObjectName(QString::fromLatin1(name));
  w->addItems(items);
  // Adding items to an empty box selects the first one; -1 leaves nothing chosen until the caller
  // sets an index.
  w->setCurrentIndex(-1);
  return w;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* w = new QPushButton(text, parent);
  w->setObjectName(QString::fromLatin1(name));
  // In a dialog a push button is auto-default, so Enter in an edit could click it.
  w->setAutoDefault(false);
  return w;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text) {
  auto* w = new QCheckBox(text, parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QRadioButton* MakeRadioButton(QWidget* parent, const char* name, const QString& text) {
  auto* w = new QRadioButton(text, parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& title) {
  auto* w = new QGroupBox(title, parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QLabel* MakePanel(QWidget* parent, const char* name) {
  auto* w = new QLabel(parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // A plain label does not fill its background, so the white Window colour set below would not
  // show without this.
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Qt::white);
  w->setPalette(p);
  w->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  w->setMinimumHeight(25);
  return w;
}

QStringList BaudRateItems() {
  QStringList items;
  // Codes are added in ascending order without gaps, which keeps the item index equal to the code.
  for (uint8_t c = 0; c < kBaudCodeCount; ++c) {
    items << QStringLiteral("%1 Bd").arg(BaudCodeToRate(c));
  }
  return items;
}

std::array<QCheckBox*, 32> MakeCheckBoxGrid(QWidget* parent, int firstNumber,
                                            const QString& prefix) {
  // A layout constructed with a parent installs itself there, so the parent must not have a layout
  // yet.
  auto* grid = new QGridLayout(parent);
  grid->setVerticalSpacing(2);
  std::array<QCheckBox*, 32> boxes{};
  for (int n = 0; n < 32; ++n) {
    // A named variable, because constData() points into it and must stay valid during the call.
    // With firstNumber 33, box 17 is "CheckBox50".
    const QByteArray name = "CheckBox" + QByteArray::number(firstNumber + n);
    boxes[n] = MakeCheckBox(parent, name.constData(), prefix + QString::number(n));
    // Box 20 has inColumn 4 and lands in row 4 of the right column; box 27 has inColumn 11 and
    // moves down one, to row 12.
    const int inColumn = n % 16;
    // Row 8 of the grid is the gap after a column's first eight boxes.
    grid->addWidget(boxes[n], inColumn < 8 ? inColumn : inColumn + 1, n / 16);
  }
  // Row 8 holds no widget and would have no height of its own; the second 8 is that height in
  // pixels.
  grid->setRowMinimumHeight(8, 8);
  return boxes;
}
