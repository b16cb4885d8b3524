#include "ui/StatusBar.h"

#include <QLabel>

TStatusBar::TStatusBar(const std::vector<int>& widths, QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("StatusBar1"));
  setSizeGripEnabled(false);
  for (size_t i = 0; i < widths.size(); ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(widths[i]);
    const bool last = i + 1 == widths.size();
    if (!last) label->setFixedWidth(widths[i]);
    addWidget(label, last ? 1 : 0);
    panels_.push_back(label);
  }
}

void TStatusBar::SetText(int panel, const QString& text) {
  panels_.at(panel)->setText(text);
  repaint();
}

QString TStatusBar::Text(int panel) const {
  return panels_.at(panel)->text();
}

int TStatusBar::PanelWidth(int panel) const {
  return panels_.at(panel)->minimumWidth();
}
