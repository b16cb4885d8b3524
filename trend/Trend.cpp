/*
 * Runs the window: poll ticks or a recorded file fill stores_, and view_ gives the time range from
 * which chart, statistics and PNG title are taken. A tick is stored at once but drawn later:
 * TickArrived arms Timer1, whose Update draws the curves, and Timer2 brings the slower numbers.
 * User actions go through Refresh, which brings both up to date at once. Update skips the tracing
 * when range, inputs, width and visible samples are those it drew last. Showing a recording sets
 * recorded_, after which ticks are dropped and pausing does nothing.
 */
#include "trend/Trend.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "common/NumberText.h"
#include "common/RegularFile.h"
#include "common/StatusLine.h"
#include "common/UnreadableFile.h"
#include "connection/ConnectionSettings.h"
#include "connection/InicializaceTexts.h"
#include "session/Intervals.h"
#include "trend/ModuleNames.h"
#include "trend/TrendChart.h"
#include "trend/TrendCsv.h"
#include "trend/TrendTexts.h"
#include "trend/TrendWorker.h"
#include "ui/StatusBar.h"
#include "ui/Widgets.h"

namespace {

using namespace texts::trend;

// The curves are drawn anew at most this often, however fast the ticks; the
// statistics and the sample count at most every kNumbersMs.
constexpr int kRefreshMs = 100;
constexpr int kNumbersMs = 500;
constexpr int kSignificantDigits = 8;

// Indexes into StatusBar1, handed to SetPanel as plain ints: their order and number must match the
// four entries the constructor gives TStatusBar.
enum Panel { kStatusPanel, kSamplesPanel, kStatePanel, kMessagePanel };

QString WithUnit(const QString& text, const QString& unit) {
  return unit.isEmpty() ? text : text + u' ' + unit;
}

QString ValueWithUnit(double value, int decimals, const QString& unit) {
  return WithUnit(NumberText(value, decimals, kSignificantDigits, QLocale()), unit);
}

QString StampedName(const QString& extension) {
  return QStringLiteral("trend-%1.%2")
      .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")), extension);
}

// The most common distance of two samples in a row: the recording's period
// (the median, which the gaps between runs and failed ticks do not move).
int64_t RecordedPeriodMs(const TSampleStore& store) {
  std::vector<int64_t> steps;
  // An empty store would give -1, which as a size_t would ask for an enormous reserve; the max
  // turns it into 0.
  steps.reserve(static_cast<size_t>(std::max<int64_t>(store.Count() - 1, 0)));
  int64_t previous = -1;
  store.ForEach([&](const TrendSample& s) {
    // A previous of -1 means no sample yet. Steps of zero or backwards are left out, so a result
    // of 0 can only mean that no period was found.
    if (previous >= 0 && s.elapsedMs > previous) steps.push_back(s.elapsedMs - previous);
    previous = s.elapsedMs;
  });
  if (steps.empty()) return 0;
  // With an even number of steps this is the upper of the two middle ones: 100, 100, 100, 5000 has
  // its middle at index 2 and gives 100, untouched by the gap. nth_element puts that one in place
  // without sorting the rest.
  auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
  std::nth_element(steps.begin(), middle, steps.end());
  return *middle;
}

}  // namespace

TForm16::TForm16(const TrendSettings& options, QWidget* parent)
    : QMainWindow(parent), stores_(std::make_unique<TModuleStores>()) {
  setObjectName(QStringLiteral("Form16"));
  setWindowTitle(kCaption);
  resize(1000, 660);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* channels = new QHBoxLayout();
  for (int ch = 0; ch < kInputChannels; ++ch) {
    const QByteArray name = "CheckBox" + QByteArray::number(ch + 1);
    CheckBoxes[ch] = MakeCheckBox(central, name.constData(), kChannelNames[ch]);
    CheckBoxes[ch]->setChecked(HasChannel(options.channels, ch));
    CheckBoxes[ch]->setStyleSheet(
        QStringLiteral("QCheckBox { color: %1; }").arg(TTrendChart::ChannelColor(ch).name()));
    // Connected only after the initial tick is set: ChannelsChanged ends in Refresh, which needs
    // the chart, the table and the timers that are created further down.
    connect(CheckBoxes[ch], &QCheckBox::toggled, this, &TForm16::ChannelsChanged);
    channels->addWidget(CheckBoxes[ch]);
  }
  channels->addStretch(1);
  layout->addLayout(channels);

  auto* controls = new QHBoxLayout();
  controls->addWidget(MakeLabel(central, "Label1", kInterval));
  SpinBox1 = new QSpinBox(central);
  SpinBox1->setObjectName(QStringLiteral("SpinBox1"));
  SpinBox1->setRange(kShortestTrendIntervalMs, kLongestIntervalMs);
  SpinBox1->setSingleStep(100);
  SpinBox1->setValue(std::max(options.intervalMs, kShortestTrendIntervalMs));
  controls->addWidget(SpinBox1);
  controls->addSpacing(12);
  controls->addWidget(MakeLabel(central, "Label2", kSpan));
  QStringList spans;
  for (int64_t ms : kTrendSpans) spans << SpanName(ms);
  ComboBox1 = MakeComboBox(central, "ComboBox1", spans);
  // A span from the options that matches no entry of kTrendSpans falls back to the first one.
  int spanIndex = 0;
  for (size_t i = 0; i < kTrendSpans.size(); ++i) {
    if (kTrendSpans[i] == options.spanMs) spanIndex = static_cast<int>(i);
  }
  ComboBox1->setCurrentIndex(spanIndex);
  controls->addWidget(ComboBox1);
  controls->addSpacing(12);
  Button1 = MakeButton(central, "Button1", kPause);
  Button2 = MakeButton(central, "Button2", kLive);
  Button3 = MakeButton(central, "Button3", kExportCsv);
  Button4 = MakeButton(central, "Button4", kExportPng);
  for (QPushButton* b : {Button1, Button2, Button3, Button4}) {
    b->setFocusPolicy(Qt::NoFocus);  // Space and End belong to the chart
    controls->addWidget(b);
  }
  controls->addStretch(1);
  layout->addLayout(controls);

  Chart1 = new TTrendChart(central);
  layout->addWidget(Chart1, 1);

  StringGrid1 = new QTableWidget(0, static_cast<int>(kStatsColumns.size()), central);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  QStringList headers;
  for (const QString& h : kStatsColumns) headers << h;
  StringGrid1->setHorizontalHeaderLabels(headers);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setFocusPolicy(Qt::NoFocus);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(StringGrid1);
  setCentralWidget(central);

  StatusBar1 = new TStatusBar({330, 170, 110, 100}, this);
  setStatusBar(StatusBar1);
  SetPanel(kStatusPanel, texts::status::kEmpty);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setSingleShot(true);
  // The timed way passes false, so the statistics keep their own slower pace; Refresh passes true.
  connect(Timer1, &QTimer::timeout, this, [this] { Update(false); });
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setSingleShot(true);
  connect(Timer2, &QTimer::timeout, this, &TForm16::ShowNumbers);

  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
    // The combo box reports -1 when nothing is selected, which would index before the start of
    // kTrendSpans.
    if (i < 0) return;
    view_.SetSpan(kTrendSpans[i], Latest());
    Refresh();
  });
  connect(Button1, &QPushButton::clicked, this, &TForm16::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm16::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm16::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm16::Button4Click);
  connect(Chart1, &TTrendChart::ZoomAroundRequested, this, [this](double at, double factor) {
    view_.ZoomAround(at, factor);
    Refresh();
  });
  // Scheduled rather than refreshed directly: the signal can come from inside Chart1->Show, that
  // is in the middle of Update, and a window being resized sends many of them. The timer lets the
  // current call finish and merges the rest into one redraw.
  connect(Chart1, &TTrendChart::PlotWidthChanged, this, &TForm16::ScheduleRefresh);
  connect(Chart1, &TTrendChart::ZoomToRequested, this, [this](double a, double b) {
    view_.ZoomTo(a, b);
    Refresh();
  });
  // Application-wide, so a focused check box does not take Space for itself.
  auto* pause = new QShortcut(QKeySequence(Qt::Key_Space), this);
  pause->setContext(Qt::ApplicationShortcut);
  connect(pause, &QShortcut::activated, this, &TForm16::Button1Click);
  auto* live = new QShortcut(QKeySequence(Qt::Key_End), this);
  live->setContext(Qt::ApplicationShortcut);
  connect(live, &QShortcut::activated, this, &TForm16::Button2Click);

  // The combo box was set before its signal was connected, so the view has to be given its first
  // span here. The store is still empty, hence the 0.
  view_.SetSpan(kTrendSpans[spanIndex], 0);
  Chart1->setFocus();
  // Update calls restart on this timer, and that needs a timer already started.
  sinceRefresh_.start();
  Refresh();
}

TForm16::~TForm16() = default;  // the poller closes the connection on its thread

void TForm16::Connect(const TData& settings, const ConnectionSettings& connection,
                      const std::vector<uint8_t>& addresses) {
  address_ = QString::number(connection.moduleAddress);
  // A single address keeps the one store made by the constructor. Several need their stores before
  // the poller starts, because TickArrived drops a tick whose address has no store.
  if (addresses.size() > 1) ReadModules(addresses);
  SetPanel(kStatusPanel, u' ' + texts::init::kInitRunning);
  poller_ = std::make_unique<TTrendPoller>(settings, connection, addresses, this,
                                           [this](const TrendTick& t) { TickArrived(t); });
  // Connected only now because the lambda uses poller_ without a check; earlier changes of the box
  // are covered by passing its value to Start.
  connect(SpinBox1, &QSpinBox::valueChanged, this, [this](int ms) { poller_->SetInterval(ms); });
  poller_->Start(SpinBox1->value(), Shown());
}

void TForm16::ReadModules(const std::vector<uint8_t>& addresses) {
  stores_ = std::make_unique<TModuleStores>(addresses);
  failing_.Clear();
  // The counts belong to the stores just replaced. Left empty, they no longer match the number of
  // modules, so TracedAll returns false and the next Update draws anew even if range, inputs and
  // width are the same.
  tracedCounts_.clear();
  source_ = kModulesAtAddresses.arg(AddressesText(addresses));
  setWindowTitle(kCaption + QStringLiteral(" – ") + source_);
  Refresh();
}

std::unique_ptr<TModuleStores> TForm16::ReadRecording(const QString& path, QString& error) {
  // Only a regular file: a FIFO without a writer would hang the program, and
  // a device such as /dev/zero would never end.
  const QFileInfo info(path);
  // A path that does not exist passes this test and fails at open below, with the same message.
  if (info.exists() && !info.isFile()) {
    error = CannotReadText(path);
    return nullptr;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    error = CannotReadText(path);
    return nullptr;
  }
  auto stores = std::make_unique<TModuleStores>(std::vector<uint8_t>{});
  // The reason comes from ReadWatchCsv here. The stores are released on return, so a caller never
  // receives a partly read file.
  if (!ReadWatchCsv(file, *stores, error)) return nullptr;
  return stores;
}

bool TForm16::Open(const QString& path, QString& error) {
  // Read completely before anything in the window changes: a file that fails leaves the samples
  // and the view shown so far as they were.
  auto stores = ReadRecording(path, error);
  if (!stores) return false;
  ShowRecording(std::move(stores), path);
  return true;
}

void TForm16::ShowRecording(std::unique_ptr<TModuleStores> stores, const QString& path) {
  stores_ = std::move(stores);
  recorded_ = true;
  source_ = QFileInfo(path).fileName();
  setWindowTitle(kCaption + QStringLiteral(" – ") + source_);
  const ChannelSet present = stores_->RecordedChannels();
  for (int ch = 0; ch < kInputChannels; ++ch) {
    // Without the block each changed box would run ChannelsChanged and redraw with the old view;
    // the single Refresh at the end does it once.
    const QSignalBlocker block(CheckBoxes[ch]);
    CheckBoxes[ch]->setEnabled(HasChannel(present, ch));
    CheckBoxes[ch]->setChecked(HasChannel(present, ch));
  }
  // The period the file was recorded at, whatever it was.
  SpinBox1->setMinimum(1);
  // Measured on the first module alone. The minimum is taken in 64 bits, so a very long period
  // shows as the box's maximum instead of overflowing the cast to int. Without a period the box
  // keeps its value.
  if (const int64_t period = RecordedPeriodMs(stores_->At(0)); period > 0)
    SpinBox1->setValue(static_cast<int>(std::min<int64_t>(period, SpinBox1->maximum())));
  SpinBox1->setEnabled(false);
  Button1->setEnabled(false);
  // The file is the record, with the digital inputs and the status register
  // that an export would leave out.
  Button3->setEnabled(false);
  view_.Show(stores_->FirstMs(), stores_->LastMs());
  Refresh();
}

ChannelSet TForm16::Shown() const {
  ChannelSet set = 0;
  for (int ch = 0; ch < kInputChannels; ++ch) {
    // Bit ch stands for input ch: with the first and the third box ticked the set is 1 | 4 = 5.
    if (CheckBoxes[ch]->isChecked()) set |= static_cast<ChannelSet>(1u << ch);
  }
  return set;
}

void TForm16::ChannelsChanged() {
  if (poller_) poller_->SetChannels(Shown());
  // Nothing is read while no input is ticked: the samples after such a time
  // begin curves of their own (a tick still under way when the inputs were
  // unticked belongs to the curves before).
  if (Shown() == 0) {
    nothingTicked_ = true;
  } else if (std::exchange(nothingTicked_, false) && !recorded_) {
    // The exchange clears the flag as it reads it, so only the first input ticked after a gap
    // begins a run; ticking a second one finds it false.
    stores_->BeginRun();
  }
  Refresh();
}

int64_t TForm16::Latest() const {
  return stores_->Count() > 0 ? stores_->LastMs() : 0;
}

void TForm16::TickArrived(const TrendTick& tick) {
  if (recorded_) return;
  TSampleStore* store = stores_->For(tick.address);
  if (store == nullptr) return;
  // Sample times count from the start of the recording, so the start is the wall time less the
  // elapsed time: a first tick at 10:00:05 with 5000 ms elapsed puts it at 10:00:00. Once a sample
  // is stored the start stays fixed, and later ticks cannot shift the time axis.
  if (stores_->Count() == 0) stores_->SetStartWallMs(tick.wallMs - tick.elapsedMs);
  for (int ch = 0; ch < kInputChannels; ++ch) {
    // Only units read with this tick are taken over; the others keep what an earlier tick brought.
    if (HasChannel(tick.unitsRead, ch)) store->SetUnit(ch, tick.units[ch]);
  }
  if (!tick.ident.isEmpty()) {
    setWindowTitle(kCaption + QStringLiteral(" – ") + tick.ident.simplified());
    source_ = kModuleAtAddress.arg(tick.ident.simplified(), address_);
  }
  SetPanel(kStatusPanel, StatusAfter(tick));
  // A tick without channels leaves no sample, though its units, title and status line have been
  // used above.
  if (tick.channels != 0) {
    TrendSample s;
    s.elapsedMs = tick.elapsedMs;
    s.wallMs = tick.wallMs;
    s.channels = tick.channels;
    if (tick.status == 0) {
      s.raw = tick.raw;
    } else {
      // A failed tick is stored too, without readings: the sample carries only the number its
      // store gives to the status text.
      s.status = store->StatusNumber(tick.statusLine);
    }
    store->Append(s);
  }
  ScheduleRefresh();
}

QString TForm16::StatusAfter(const TrendTick& tick) {
  // No connection concerns every module: its message as it is.
  if (!stores_->Several() || tick.status == kNoConnection) return tick.statusLine;
  // failing_ hears of good ticks as well, through the false second argument, since it stands for
  // the modules whose last reading failed. The return above for kNoConnection leaves it unchanged.
  return failing_.After(tick.address, tick.status != 0, tick.statusLine, stores_->Addresses());
}

void TForm16::ScheduleRefresh() {
  // A timer already running is left alone. Restarting it at every tick would push the redraw back
  // again and again when ticks come faster than kRefreshMs.
  if (Timer1->isActive()) return;
  // The wait is what is left of the interval: 30 ms after the last refresh it is 70 ms, and after
  // 400 ms it is 0, which means as soon as the event loop runs again.
  Timer1->start(static_cast<int>(std::max<int64_t>(0, kRefreshMs - sinceRefresh_.elapsed())));
}

void TForm16::Refresh() {
  Update(true);
}

void TForm16::Update(bool everything) {
  // This call does the work of any refresh still pending, so that one is cancelled.
  Timer1->stop();
  sinceRefresh_.restart();
  // Has to come before From and To are read, so that the range drawn already takes the newest
  // sample into account.
  view_.Follow(Latest());
  const ChannelSet shown = Shown();
  const int width = Chart1->PlotWidth();
  const int64_t from = view_.From(), to = view_.To();
  // A standing view whose samples are all there already stays as it is.
  const bool same = from == tracedFrom_ && to == tracedTo_ && shown == tracedShown_ &&
                    width == tracedWidth_ && TracedAll(to);
  if (!same) {
    ChartCurves curves;
    curves.fromMs = from;
    curves.toMs = to;
    curves.startWallMs = stores_->StartWallMs();
    const bool several = stores_->Several();
    tracedCounts_.clear();
    for (int m = 0; m < stores_->Size(); ++m) {
      const TSampleStore& store = stores_->At(m);
      for (int ch = 0; ch < kInputChannels; ++ch) {
        if (!HasChannel(shown, ch)) continue;
        curves.curves.push_back(ChartCurve{m, ch, CurveName(ch, stores_->Addresses()[m], several),
                                           store.Unit(ch), TTrendChart::CurveColor(m, ch),
                                           store.Trace(ch, from, to, width)});
      }
      // Counted for every module, even with no input shown, because TracedAll compares the list
      // with the stores by index.
      tracedCounts_.push_back(store.Count());
    }
    Chart1->Show(std::move(curves));
    tracedFrom_ = from;
    tracedTo_ = to;
    tracedShown_ = shown;
    // This is the width the curves were traced for, not the one after Show. If Show changes the
    // plot's width, PlotWidthChanged arms Timer1, and the next Update sees the difference and
    // traces again.
    tracedWidth_ = width;
  }
  // The numbers follow the ticks less often than the curves: text costs more
  // to lay out than a curve to draw, and nobody reads ten values a second.
  if (everything || !sinceNumbers_.isValid() || sinceNumbers_.elapsed() >= kNumbersMs) {
    ShowNumbers();
  } else if (!Timer2->isActive()) {
    // Makes sure the numbers catch up even if no further tick comes: 200 ms after the last time
    // they follow in 300 ms.
    Timer2->start(static_cast<int>(kNumbersMs - sinceNumbers_.elapsed()));
  }
  ShowState();
}

bool TForm16::TracedAll(int64_t toMs) const {
  if (tracedCounts_.size() != static_cast<size_t>(stores_->Size())) return false;
  for (int m = 0; m < stores_->Size(); ++m) {
    const TSampleStore& store = stores_->At(m);
    const int64_t traced = tracedCounts_[m];
    if (store.Count() == traced) continue;
    // The sample at index traced is the first one not drawn yet. With 500 drawn and 520 stored,
    // sample 500 lying past toMs settles it for the other 19 as well, which relies on the samples
    // being in time order. A count below the drawn one means the old indexes no longer fit, so the
    // curves are traced again.
    if (store.Count() < traced || store.At(traced).elapsedMs <= toMs) return false;
  }
  return true;
}

void TForm16::ShowNumbers() {
  Timer2->stop();
  sinceNumbers_.start();
  const ChannelSet shown = Shown();
  // One entry for each module and input, shown or not. Those of unticked inputs stay at their
  // defaults, and ShowStatistics skips the same ones.
  std::vector<std::array<SpanStats, kInputChannels>> stats(stores_->Size());
  for (int m = 0; m < stores_->Size(); ++m) {
    for (int ch = 0; ch < kInputChannels; ++ch) {
      if (HasChannel(shown, ch)) stats[m][ch] = stores_->At(m).Stats(ch, view_.From(), view_.To());
    }
  }
  ShowStatistics(stats);
  // These counts cover everything stored, unlike the statistics, which cover the visible span
  // only.
  SetPanel(kSamplesPanel, kSamples.arg(stores_->Count()).arg(stores_->FailedCount()));
}

void TForm16::ShowStatistics(const std::vector<std::array<SpanStats, kInputChannels>>& stats) {
  const ChannelSet shown = Shown();
  const bool several = stores_->Several();
  StringGrid1->setRowCount(ChannelCount(shown) * stores_->Size());
  int row = 0;
  for (int m = 0; m < stores_->Size(); ++m) {
    for (int ch = 0; ch < kInputChannels; ++ch) {
      if (!HasChannel(shown, ch)) continue;
      const SpanStats& s = stats[m][ch];
      // Without a reading in the span the list holds just the name. cells.value below then yields
      // an empty text for the missing columns, which wipes what the row showed before.
      QStringList cells{CurveName(ch, stores_->Addresses()[m], several)};
      if (s.stats.count > 0) {
        const int decimals = RawDecimals(s.lastRaw);
        const QString& unit = stores_->At(m).Unit(ch);
        // The last reading exactly as the analog values window shows it; mean
        // and spread get one decimal more than the readings they come from.
        cells << WithUnit(RawText(s.lastRaw, QLocale()), unit)
              << ValueWithUnit(s.stats.min, decimals, unit)
              << ValueWithUnit(s.stats.max, decimals, unit)
              << ValueWithUnit(s.stats.mean, decimals + 1, unit)
              << ValueWithUnit(s.stats.StdDev(), decimals + 1, unit);
      }
      for (int col = 0; col < StringGrid1->columnCount(); ++col) {
        QTableWidgetItem* item = StringGrid1->item(row, col);
        // Items are created once and reused at later refreshes. The table owns them after setItem
        // and deletes them when setRowCount drops their row.
        if (item == nullptr) {
          item = new QTableWidgetItem();
          item->setTextAlignment(col == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
          StringGrid1->setItem(row, col, item);
        }
        item->setText(cells.value(col));
        // Set at every refresh because a row can pass to another curve when inputs are ticked or
        // unticked.
        if (col == 0) item->setForeground(TTrendChart::CurveColor(m, ch));
      }
      ++row;
    }
  }
  // Room for one row remains even with no input ticked. The scroll bar is switched off, so the
  // height must hold every row: a header of 25 and three rows of 30 make 25 + 90 + 4 = 119 pixels.
  const int rows = std::max(1, row);
  StringGrid1->setFixedHeight(StringGrid1->horizontalHeader()->height() +
                              rows * StringGrid1->verticalHeader()->defaultSectionSize() + 4);
}

void TForm16::SetPanel(int panel, const QString& text) {
  // Setting a text repaints the bar at once: only when it changes.
  if (StatusBar1->Text(panel) != text) StatusBar1->SetText(panel, text);
}

void TForm16::ShowState() {
  // A recording is named as such whether or not its view is live; the button's text depends on the
  // view alone.
  const QString state = recorded_ ? kStateFile : view_.IsLive() ? kStateLive : kStateStanding;
  SetPanel(kStatePanel, state);
  Button1->setText(view_.IsLive() ? kPause : kResume);
}

void TForm16::Button1Click() {
  // Disabling Button1 does not stop the Space shortcut, which calls this method directly.
  if (recorded_) return;
  if (view_.IsLive()) {
    view_.Pause();
  } else {
    view_.Live(Latest());
  }
  Refresh();
}

void TForm16::Button2Click() {
  // Also works on a recording, where Latest is the time of the file's last sample.
  view_.Live(Latest());
  Refresh();
}

void TForm16::Button3Click() {
  const QString path =
      QFileDialog::getSaveFileName(this, kSaveCsvTitle, StampedName("csv"), kCsvFilter);
  // An empty path means that the dialog was cancelled.
  if (!path.isEmpty()) ExportCsv(path);
}

void TForm16::Button4Click() {
  const QString path =
      QFileDialog::getSaveFileName(this, kSavePngTitle, StampedName("png"), kPngFilter);
  if (!path.isEmpty()) ExportPng(path);
}

bool TForm16::ExportCsv(const QString& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);  // a day of samples takes seconds
  // Restores the cursor however the function is left.
  const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  CheckedSaveFile file(path);
  // The chain stops at the first step that fails, so commit is not reached after an incomplete
  // write.
  const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text) &&
                  WriteTrendCsv(*stores_, file) && file.commit();
  SetPanel(kMessagePanel, ok ? kSaved + path : kCannotWrite + PathWithReason(path, file.Refusal()));
  return ok;
}

QString TForm16::PngTitle() const {
  // The view counts from the start of the recording; adding the start's wall time gives the clock
  // time.
  const QDateTime from = QDateTime::fromMSecsSinceEpoch(stores_->StartWallMs() + view_.From());
  const QDateTime to = QDateTime::fromMSecsSinceEpoch(stores_->StartWallMs() + view_.To());
  const QString day = QStringLiteral("d.M.yyyy "), time = QStringLiteral("HH:mm:ss");
  // The end repeats the date only when it falls on another day than the start: 10:00:00 to
  // 10:05:00 of one day names the day once.
  const QString span = kRange.arg(from.toString(day + time),
                                  to.toString(from.date() == to.date() ? time : day + time));
  return source_.isEmpty() ? span : source_ + QStringLiteral(" — ") + span;
}

bool TForm16::ExportPng(const QString& path) {
  // Brings in samples still waiting for Timer1. It comes before PngTitle because it can move the
  // view whose ends the title names.
  Refresh();
  // Written whole, and only where a file may be written.
  const QString title = PngTitle();
  QImage image = Chart1->GrabWithTitle(title).toImage();
  // The title is also stored as text inside the PNG, besides being drawn in the picture.
  image.setText(QStringLiteral("Title"), title);
  CheckedSaveFile file(path);
  const bool ok = file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
  SetPanel(kMessagePanel, ok ? kSaved + path : kCannotWrite + PathWithReason(path, file.Refusal()));
  return ok;
}
