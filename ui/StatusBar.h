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
  // One panel per width; the last panel also takes the space that is left.
  explicit TStatusBar(const std::vector<int>& widths, QWidget* parent = nullptr);

  void SetText(int panel, const QString& text);
  QString Text(int panel) const;
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  int PanelWidth(int panel) const;

 private:
  std::vector<QLabel*> panels_;
};
