// A status bar of fixed panels, as every window of the program has. Setting a
// text repaints the bar at once, so a text shows even while the thread is busy
// with a transfer.
#pragma once

#include <QStatusBar>
#include <QString>
#include <vector>

class QLabel;

class TStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  // One panel per width. A width is a minimum: a panel grows to show its whole
  // text in the font of this platform. The last panel also takes the space
  // that is left.
  explicit TStatusBar(const std::vector<int>& widths, QWidget* parent = nullptr);

  void SetText(int panel, const QString& text);
  QString Text(int panel) const;
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  // The panel's width for its current text (the last panel's is its minimum).
  int PanelWidth(int panel) const;

 private:
  void Fit(int panel);

  std::vector<QLabel*> panels_;
  std::vector<int> minimumWidths_;
};
