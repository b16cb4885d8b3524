// The window of qr360-trend: the ticked inputs as curves over a chosen span,
// the statistics of the visible span, pause, zoom, back to live, export; or
// a recorded watch CSV shown the same way.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <memory>
#include <vector>

#include "trend/ModuleNames.h"
#include "trend/ModuleStores.h"
#include "trend/SampleStore.h"
#include "trend/TrendOptions.h"
#include "trend/TrendPoll.h"
#include "trend/TrendView.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;
class TStatusBar;
class TTrendChart;
class TTrendPoller;
struct ConnectionSettings;
struct TData;

class TForm16 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm16(const TrendSettings& options, QWidget* parent = nullptr);
  TForm16() : TForm16(TrendSettings{}) {}
  ~TForm16() override;

  // Polls the module on its own thread, connected as the settings and the
  // connection options say; a connection that fails is tried again. With
  // several addresses, the modules of a line in turn, each its own curves.
  void Connect(const TData& settings, const ConnectionSettings& connection,
               const std::vector<uint8_t>& addresses = {});
  // Gets ready for the ticks of the modules of a line (Connect does it with
  // several addresses): a store and curves for each, named by its address.
  void ReadModules(const std::vector<uint8_t>& addresses);
  // Shows a recorded watch CSV instead of polling; false with the reason.
  bool Open(const QString& path, QString& error);
  // The samples of a recorded watch CSV, read without a window (and without a
  // display); null with the reason.
  static std::unique_ptr<TModuleStores> ReadRecording(const QString& path, QString& error);
  // Shows samples read by ReadRecording from the file at path.
  void ShowRecording(std::unique_ptr<TModuleStores> stores, const QString& path);

  // A tick of the polling: stored, and shown at the next refresh.
  void TickArrived(const TrendTick& tick);
  // Chart, statistics and status bar brought up to date now.
  void Refresh();

  // The first (or only) module's samples, and every module's.
  const TSampleStore& Store() const { return stores_->At(0); }
  const TModuleStores& Stores() const { return *stores_; }
  const TTrendView& View() const { return view_; }
  TTrendChart* Chart() const { return Chart1; }
  ChannelSet Shown() const;

  void Button1Click();  // pause, or go on
  void Button2Click();  // back to live
  void Button3Click();  // export CSV
  void Button4Click();  // export PNG
  bool ExportCsv(const QString& path);
  bool ExportPng(const QString& path);

 private:
  void ChannelsChanged();
  void ScheduleRefresh();
  // The curves when anything they show changed; the numbers too when
  // `everything`, otherwise at most every half second.
  void Update(bool everything);
  void ShowNumbers();
  void ShowStatistics(const std::vector<std::array<SpanStats, kInputChannels>>& stats);
  // Whether the chart shows every sample that falls into its range.
  bool TracedAll(int64_t toMs) const;
  // The status bar's message after a module's tick.
  QString StatusAfter(const TrendTick& tick);
  void ShowState();
  void SetPanel(int panel, const QString& text);
  int64_t Latest() const;
  // What the PNG export's title says: the module and its address (or the
  // file), and the time span shown with its date.
  QString PngTitle() const;

  std::array<QCheckBox*, kInputChannels> CheckBoxes{};
  QSpinBox* SpinBox1;
  QComboBox* ComboBox1;
  QPushButton *Button1, *Button2, *Button3, *Button4;
  TTrendChart* Chart1;
  QTableWidget* StringGrid1;
  TStatusBar* StatusBar1;
  QTimer* Timer1;  // the next refresh of the curves
  QTimer* Timer2;  // the next refresh of the statistics and the sample count

  std::unique_ptr<TModuleStores> stores_;
  std::unique_ptr<TTrendPoller> poller_;
  TTrendView view_;
  bool recorded_ = false;  // showing a file
  QString address_;        // the module address the connection was asked for
  // Of several modules: the status line of each whose last reading failed.
  TFailingModules failing_;
  QString source_;              // the module and its address, or the file: the PNG's title
  bool nothingTicked_ = false;  // no input ticked since the last samples
  QElapsedTimer sinceRefresh_;
  QElapsedTimer sinceNumbers_;
  // What the chart shows now, so that a standing view is not traced again
  // for samples that fall outside it.
  int64_t tracedFrom_ = 0, tracedTo_ = -1;
  std::vector<int64_t> tracedCounts_;  // each module's
  ChannelSet tracedShown_ = 0;
  int tracedWidth_ = 0;
};
