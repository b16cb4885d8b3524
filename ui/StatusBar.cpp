/*
 * Builds a row of sunken labels and sizes each to its text. panels_ and minimumWidths_ are filled
 * in step, so one index serves both, and Fit runs again after each change of text.
 */
#include "ui/StatusBar.h"

#include <QLabel>
#include <algorithm>

TStatusBar::TStatusBar(const std::vector<int>& widths, QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("StatusBar1"));
  setSizeGripEnabled(false);
  for (size_t i = 0; i < widths.size(); ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const bool last = i + 1 == widths.size();
    addWidget(label, last ? 1 : 0);
    panels_.push_back(label);
    minimumWidths_.push_back(widths[i]);
    // Only after both push_backs, since Fit reads both vectors at this index.
    Fit(static_cast<int>(i));
  }
}

void TStatusBar::Fit(int panel) {
  // at() throws std::out_of_range for a panel that does not exist.
  QLabel* label = panels_.at(panel);
  // The text's own width plus the frame and margins the label draws around it.
  const int needed = label->fontMetrics().horizontalAdvance(label->text()) +
                     2 * label->frameWidth() + label->contentsMargins().left() +
                     label->contentsMargins().right() + 2 * label->margin() + 4;
  // With a minimum of 100, a text needing 130 gives 130, and a later one needing 60 goes back to
  // 100.
  const int width = std::max(minimumWidths_.at(panel), needed);
  if (panel + 1 == PanelCount()) {
    label->setMinimumWidth(width);
  } else {
    label->setFixedWidth(width);
  }
}

void TStatusBar::SetText(int panel, const QString& text) {
  panels_.at(panel)->setText(text);
  Fit(panel);
  repaint();
}

QString TStatusBar::Text(int panel) const {
  return panels_.at(panel)->text();
}

int TStatusBar::PanelWidth(int panel) const {
  // Fit sets the minimum width in both of its branches, so this returns its result for any panel.
  return panels_.at(panel)->minimumWidth();
}
