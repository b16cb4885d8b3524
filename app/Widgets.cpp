/*
 * Creates named, preconfigured Qt controls and the list of baud rate captions. A parent passed in
 * owns the control and deletes it with itself.
 */
#include "app/Widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
  // Qt selects the first item added to an empty combo box; -1 clears that until the caller sets an
  // index.
  w->setCurrentIndex(-1);
  return w;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* w = new QPushButton(text, parent);
  w->setObjectName(QString::fromLatin1(name));
  // Inside a dialog, Enter could otherwise press this button as an auto-default one.
  w->setAutoDefault(false);
  return w;
}

QLabel* MakePanel(QWidget* parent, const char* name) {
  auto* w = new QLabel(parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Without this the label would not paint the white Window colour set below.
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
  // Appending in ascending order keeps each item's index equal to its code.
  for (uint8_t c = 0; c < kBaudCodeCount; ++c) {
    items << QStringLiteral("%1 Bd").arg(BaudCodeToRate(c));
  }
  return items;
}
