// The trend's sample store on made-up series: statistics of a span against a
// direct computation, every sample kept through the temporary file (and what
// happens when that file cannot be made, written or read back), the thinned
// curves and their gaps; the view's span, pause and zoom; the value words.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <numeric>
#include <optional>
#include <vector>

#include "tests/support/QtPrinters.h"
#include "trend/SampleStore.h"
#include "trend/TrendOptions.h"
#include "trend/TrendView.h"

namespace {

constexpr ChannelSet kInput0 = 1;
constexpr ChannelSet kInput0AndTemperature = 1 | 1 << kTemperatureChannel;

// A value word: magnitude, decimals, sign.
uint32_t Raw(int64_t hundredths) {
  const uint32_t magnitude = static_cast<uint32_t>(std::llabs(hundredths));
  return magnitude | (hundredths < 0 ? 0x800000u : 0u) | 2u << 24;
}

TrendSample Ok(int64_t t, int64_t hundredths, ChannelSet channels = kInput0) {
  TrendSample s;
  s.elapsedMs = t;
  s.wallMs = 1'700'000'000'000 + t;
  s.channels = channels;
  for (int ch = 0; ch < kInputChannels; ++ch) {
    if (HasChannel(channels, ch)) s.raw[ch] = Raw(hundredths + ch);
  }
  return s;
}

TrendSample Failed(int64_t t, uint16_t status, ChannelSet channels = kInput0) {
  TrendSample s;
  s.elapsedMs = t;
  s.wallMs = 1'700'000'000'000 + t;
  s.channels = channels;
  s.status = status;
  return s;
}

// A made-up input: a slow wave with noise-like steps, in hundredths.
int64_t Wave(int64_t i) {
  return static_cast<int64_t>(std::lround(300 * std::sin(i / 40.0))) + (i * 37 % 23) - 11;
}

// Small chunks, so a few hundred samples cross many chunks and most of them
// are spilled to the temporary file.
TSampleStore::Limits Small() {
  return {16, 4, 3};
}

struct Series {
  std::vector<TrendSample> samples;
};

// Every 100 ms; every 13th tick fails.
Series Fill(TSampleStore& store, int n) {
  Series series;
  const uint16_t timeout = store.StatusNumber(QStringLiteral(" Modul neodpovídá"));
  for (int i = 0; i < n; ++i) {
    const TrendSample s = i % 13 == 12 ? Failed(i * 100, timeout) : Ok(i * 100, Wave(i));
    EXPECT_TRUE(store.Append(s));
    series.samples.push_back(s);
  }
  return series;
}

TEST(TrendStore, StatisticsOfASpanAreThoseOfItsValues) {
  TSampleStore store(Small());
  const Series series = Fill(store, 500);
  ASSERT_GT(store.SpilledChunks(), 20);
  const struct {
    int64_t from, to;
  } spans[] = {
      {0, 49'900},       // everything
      {1'250, 1'350},    // two samples inside one chunk
      {1'000, 17'000},   // across chunks, most of them spilled
      {45'000, 49'900},  // the newest, in memory
      {-5'000, 10},      // before the start
      {6'000, 6'050},    // no sample
      {1'200, 1'200},    // a failed tick only
  };
  for (const auto& span : spans) {
    SCOPED_TRACE(::testing::Message() << span.from << ".." << span.to);
    std::vector<double> values;
    uint32_t last = 0;
    for (const TrendSample& s : series.samples) {
      if (s.elapsedMs < span.from || s.elapsedMs > span.to || !s.Ok()) continue;
      values.push_back(RawValue(s.raw[0]));
      last = s.raw[0];
    }
    const SpanStats st = store.Stats(0, span.from, span.to);
    ASSERT_EQ(st.stats.count, static_cast<int64_t>(values.size()));
    if (values.empty()) continue;
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    const double sd = values.size() > 1 ? std::sqrt(squares / (values.size() - 1)) : 0.0;
    EXPECT_EQ(st.lastRaw, last);
    EXPECT_EQ(st.stats.min, *std::min_element(values.begin(), values.end()));
    EXPECT_EQ(st.stats.max, *std::max_element(values.begin(), values.end()));
    EXPECT_NEAR(st.stats.mean, mean, 1e-12);
    EXPECT_NEAR(st.stats.StdDev(), sd, 1e-12);
  }
  // A channel the run did not read has no statistics.
  EXPECT_EQ(store.Stats(kTemperatureChannel, 0, 49'900).stats.count, 0);
}

TEST(TrendStore, MergedSummariesKeepTheSpreadOfALargeMean) {
  // Summing squares would cancel here: a spread of 0.01 around 80000.
  RunningStats whole, a, b;
  for (int i = 0; i < 1000; ++i) {
    const double v = 80000.0 + (i % 3 - 1) * 0.01;
    whole.Add(v);
    (i < 300 ? a : b).Add(v);
  }
  a.Merge(b);
  EXPECT_EQ(a.count, 1000);
  EXPECT_NEAR(a.StdDev(), whole.StdDev(), 1e-12);
  EXPECT_NEAR(a.StdDev(), 0.0081710872, 1e-9);
}

TEST(TrendStore, EverySampleComesBackInOrderAndMemoryStaysBounded) {
  TSampleStore store({256, 16, 2});
  const Series first = Fill(store, 200);
  const size_t memoryAt200 = store.MemoryBytes();
  constexpr int kCount = 20'000;
  for (int i = 200; i < kCount; ++i) ASSERT_TRUE(store.Append(Ok(i * 100, Wave(i))));
  EXPECT_EQ(store.Count(), kCount);
  EXPECT_EQ(store.FailedCount(), 200 / 13);
  // A hundred times the samples: the spilled columns are gone from memory;
  // what stays grows with the thinned blocks, far below the columns' growth.
  const double columnGrowth = (kCount - 200.0) * TSampleStore::ColumnBytesPerSample(1);
  EXPECT_LT(static_cast<double>(store.MemoryBytes() - memoryAt200), columnGrowth / 4);
  EXPECT_GE(store.SpilledBytes(), (kCount - 2 * 256) * TSampleStore::ColumnBytesPerSample(1));

  int64_t i = 0;
  store.ForEach([&](const TrendSample& s) {
    const TrendSample expected = i < 200 ? first.samples[i] : Ok(i * 100, Wave(i));
    ASSERT_EQ(s.elapsedMs, expected.elapsedMs);
    ASSERT_EQ(s.wallMs, expected.wallMs);
    ASSERT_EQ(s.status, expected.status);
    if (s.Ok()) {
      ASSERT_EQ(s.raw[0], expected.raw[0]) << i;
    }
    ++i;
  });
  EXPECT_EQ(i, kCount);
  EXPECT_EQ(store.At(37).raw[0], first.samples[37].raw[0]);
  EXPECT_EQ(store.StatusText(first.samples[12].status), " Modul neodpovídá");
}

// The temporary folder of the store, for one test.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const QString& path) : before_(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", path.toUtf8());
  }
  ~TemporaryFolder() {
    if (before_.isNull()) {
      qunsetenv("TMPDIR");
    } else {
      qputenv("TMPDIR", before_);
    }
  }

 private:
  QByteArray before_;
};

void ExpectEverySampleBack(const TSampleStore& store, const Series& series) {
  ASSERT_EQ(store.Count(), std::ssize(series.samples));
  int64_t i = 0;
  store.ForEach([&](const TrendSample& s) {
    const TrendSample& expected = series.samples[i++];
    ASSERT_EQ(s.elapsedMs, expected.elapsedMs);
    ASSERT_EQ(s.status, expected.status);
    ASSERT_EQ(s.raw[0], expected.raw[0]) << i;
  });
}

TEST(TrendStore, WithoutATemporaryFileEverySampleStaysInMemory) {
  // A folder in which nobody, root included, can make a file.
  if (!QFileInfo(QStringLiteral("/proc/self")).isDir()) GTEST_SKIP() << "no /proc";
  const TemporaryFolder tmp(QStringLiteral("/proc"));
  TSampleStore store(Small());
  const Series series = Fill(store, 400);
  EXPECT_EQ(store.SpilledChunks(), 0);
  EXPECT_GE(store.MemoryBytes(), 400u * TSampleStore::ColumnBytesPerSample(1));
  ExpectEverySampleBack(store, series);
}

TEST(TrendStore, AFullDiskKeepsTheChunksNotYetMovedInMemory) {
  QTemporaryDir dir;
  const TemporaryFolder tmp(dir.path());
  // A file size limit stands for a full disk: a write beyond it fails
  // (EFBIG) as one beyond the disk's end does (ENOSPC).
  const int chunkBytes = 16 * TSampleStore::ColumnBytesPerSample(1);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto sigxfsz = std::signal(SIGXFSZ, SIG_IGN);
  rlimit full = before;
  full.rlim_cur = static_cast<rlim_t>(2 * chunkBytes + chunkBytes / 2);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  TSampleStore store(Small());
  const Series series = Fill(store, 400);
  const int spilled = store.SpilledChunks();
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, sigxfsz);
  EXPECT_EQ(spilled, 2);  // the two that fitted
  ExpectEverySampleBack(store, series);
}

TEST(TrendStore, AChunkThatCannotBeReadBackReadsAsFailedNeverAsOtherValues) {
  QTemporaryDir dir;
  const TemporaryFolder tmp(dir.path());
  TSampleStore store(Small());
  const Series series = Fill(store, 400);
  ASSERT_GT(store.SpilledChunks(), 10);
  // The file may have no name in the folder (O_TMPFILE): it is found among
  // the process's open files.
  QString spillPath;
  const std::string folder = QDir(dir.path()).canonicalPath().toStdString();
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(fd.path(), ec).string().starts_with(folder))
      spillPath = QString::fromStdString(fd.path().string());
  }
  ASSERT_FALSE(spillPath.isEmpty());
  QFile spill(spillPath);
  ASSERT_TRUE(spill.resize(0)) << qPrintable(spill.errorString());

  int64_t i = 0, unreadable = 0, previousMs = -1;
  store.ForEach([&](const TrendSample& s) {
    const TrendSample& expected = series.samples[i++];
    EXPECT_GE(s.elapsedMs, previousMs);  // in order all the same
    previousMs = s.elapsedMs;
    if (s.Ok()) {
      EXPECT_EQ(s.elapsedMs, expected.elapsedMs);
      EXPECT_EQ(s.raw[0], expected.raw[0]);  // only chunks still in memory
    } else if (store.StatusText(s.status) == " Dočasný soubor záznamu nelze přečíst") {
      ++unreadable;
    }
  });
  EXPECT_EQ(i, 400);
  EXPECT_EQ(unreadable, store.SpilledChunks() * 16);
}

TEST(TrendStore, AnEarlierSampleIsRefused) {
  TSampleStore store;
  ASSERT_TRUE(store.Append(Ok(1000, 5)));
  EXPECT_TRUE(store.Append(Ok(1000, 6)));  // the same time is no step back
  EXPECT_FALSE(store.Append(Ok(999, 7)));
  EXPECT_EQ(store.Count(), 2);
}

int Points(const std::vector<TracePolyline>& lines) {
  int n = 0;
  for (const auto& l : lines) n += static_cast<int>(l.size());
  return n;
}

double Largest(const std::vector<TracePolyline>& lines) {
  double m = -INFINITY;
  for (const auto& l : lines) {
    for (const QPointF& p : l) m = std::max(m, p.y());
  }
  return m;
}

TEST(TrendStore, ThinnedCurvesKeepTwoPointsPerColumnAndEveryExtreme) {
  TSampleStore store(Small());
  for (int i = 0; i < 3000; ++i) {
    // One spike among flat values: the column that holds it must show it.
    ASSERT_TRUE(store.Append(Ok(i * 100, i == 1717 ? 9000 : 100 + i % 5)));
  }
  const struct {
    int64_t from, to;
    int buckets;
  } cases[] = {
      {10'000, 289'900, 100},   // 28 samples a column: thinned blocks
      {10'000, 289'900, 1000},  // 3 a column: single samples, two points each at most
      {170'000, 173'000, 40},   // fewer samples than two a column: every sample
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buckets);
    const auto lines = store.Trace(0, c.from, c.to, c.buckets);
    ASSERT_EQ(lines.size(), 1u);  // no gap
    EXPECT_LE(Points(lines), 2 * c.buckets + 4);
    EXPECT_EQ(Largest(lines), 90.0);
    // In time order, reaching both edges.
    for (qsizetype i = 1; i < lines[0].size(); ++i) EXPECT_LE(lines[0][i - 1].x(), lines[0][i].x());
    EXPECT_LE(lines[0].front().x(), c.from);
    EXPECT_GE(lines[0].back().x(), c.to);
  }
  // Few samples: each one is a point of its own.
  EXPECT_EQ(Points(store.Trace(0, 170'000, 173'000, 40)), 31 + 2);

  // A block's minimum and maximum stay at their own times: a rising ramp
  // zoomed out rises in every column, at every zoom.
  TSampleStore ramp(Small());
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(ramp.Append(Ok(i * 100, i)));
  for (const int buckets : {10, 100, 1000}) {
    SCOPED_TRACE(buckets);
    const auto lines = ramp.Trace(0, 10'000, 289'900, buckets);
    ASSERT_EQ(lines.size(), 1u);
    for (qsizetype i = 1; i < lines[0].size(); ++i) {
      EXPECT_LT(lines[0][i - 1].x(), lines[0][i].x());
      EXPECT_LT(lines[0][i - 1].y(), lines[0][i].y()) << "at " << lines[0][i].x();
    }
  }
}

// No polyline has a point before and one after the time of a gap.
bool CrossesGap(const std::vector<TracePolyline>& lines, double gapMs) {
  for (const auto& l : lines) {
    if (l.front().x() < gapMs && l.back().x() > gapMs) return true;
  }
  return false;
}

TEST(TrendStore, AFailedTickOrANewRunBreaksTheCurveAtEveryZoom) {
  // Sample 1500 of 3000 (at 150 s) fails, or begins a run of its own.
  const struct {
    bool fails;
    double gapMs;      // a time between the two sides
    int64_t resumeMs;  // where the curve goes on
  } cases[] = {{true, 150'000, 150'100}, {false, 149'950, 150'000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fails ? "failed tick" : "new run");
    TSampleStore store(Small());
    const uint16_t timeout = store.StatusNumber(QStringLiteral(" Modul neodpovídá"));
    for (int i = 0; i < 3000; ++i) {
      if (i == 1500 && !c.fails) store.BeginRun();
      const bool failed = i == 1500 && c.fails;
      ASSERT_TRUE(store.Append(failed ? Failed(i * 100, timeout) : Ok(i * 100, Wave(i))));
    }
    for (int buckets : {10, 100, 1000, 4000}) {
      SCOPED_TRACE(buckets);
      const auto lines = store.Trace(0, 0, 299'900, buckets);
      EXPECT_FALSE(CrossesGap(lines, c.gapMs));
      EXPECT_GE(lines.size(), 2u);
    }
    // Close up: the two sides end at the samples next to the gap.
    const auto close = store.Trace(0, 149'000, 151'000, 200);
    ASSERT_EQ(close.size(), 2u);
    EXPECT_EQ(close[0].back().x(), 149'900);
    EXPECT_EQ(close[1].front().x(), c.resumeMs);
    // Statistics do not care about runs.
    EXPECT_EQ(store.Stats(0, 0, 299'900).stats.count, c.fails ? 2999 : 3000);
  }
}

TEST(TrendStore, AChannelNotReadForAWhileIsAGapInItsCurveOnly) {
  TSampleStore store(Small());
  for (int i = 0; i < 300; ++i) {
    const bool both = i < 100 || i >= 200;
    ASSERT_TRUE(store.Append(Ok(i * 100, 50, both ? kInput0AndTemperature : kInput0)));
  }
  for (int buckets : {20, 1000}) {
    SCOPED_TRACE(buckets);
    EXPECT_EQ(store.Trace(0, 0, 29'900, buckets).size(), 1u);
    const auto temperature = store.Trace(kTemperatureChannel, 0, 29'900, buckets);
    EXPECT_GE(temperature.size(), 2u);
    for (int t = 10'000; t < 20'000; t += 100) EXPECT_FALSE(CrossesGap(temperature, t)) << t;
  }
  EXPECT_EQ(store.Trace(kTemperatureChannel, 0, 29'900, 1000).size(), 2u);
  EXPECT_EQ(store.Stats(kTemperatureChannel, 0, 29'900).stats.count, 200);
  EXPECT_EQ(store.RecordedChannels(), kInput0AndTemperature);
}

TEST(TrendView, LiveFollowsPauseStandsZoomKeepsTheAnchor) {
  TTrendView view;
  view.SetSpan(300'000, 10'000);
  EXPECT_TRUE(view.IsLive());
  // The end waits at the next whole step of a hundredth of the span (3 s).
  EXPECT_EQ(view.To(), 12'000);
  EXPECT_EQ(view.From(), 12'000 - 300'000);
  view.Follow(12'001);
  EXPECT_EQ(view.To(), 15'000);
  view.Follow(21'000);
  EXPECT_EQ(view.To(), 21'000);

  view.Pause();
  view.Follow(30'000);  // samples go on arriving, the picture stands
  EXPECT_EQ(view.To(), 21'000);
  EXPECT_FALSE(view.IsLive());
  view.Live(30'000);
  EXPECT_EQ(view.To(), 30'000);
  EXPECT_EQ(view.From(), 30'000 - 300'000);

  // Wheel: the anchor keeps its place on the screen, the range halves.
  const double anchor = 30'000 - 75'000;
  const double share = (anchor - view.From()) / double(view.To() - view.From());
  view.ZoomAround(anchor, 0.5);
  EXPECT_FALSE(view.IsLive());
  EXPECT_EQ(view.To() - view.From(), 150'000);
  EXPECT_NEAR((anchor - view.From()) / double(view.To() - view.From()), share, 1e-6);
  view.Follow(90'000);
  EXPECT_EQ(view.To() - view.From(), 150'000);

  // Drag either way; never narrower than the narrowest range.
  view.ZoomTo(5'000, 1'000);
  EXPECT_EQ(view.From(), 1'000);
  EXPECT_EQ(view.To(), 5'000);
  view.ZoomTo(1'000, 1'010);
  EXPECT_EQ(view.To() - view.From(), TTrendView::kNarrowestMs);
  view.ZoomAround(0, 1e9);
  EXPECT_EQ(view.To() - view.From(), TTrendView::kWidestMs);

  // A new span goes live.
  view.SetSpan(60'000, 90'000);
  EXPECT_TRUE(view.IsLive());
  EXPECT_EQ(view.From(), 30'000);
  EXPECT_EQ(SpanName(60'000), "1 min");
  EXPECT_EQ(SpanName(86'400'000), "24 h");
}

TEST(TrendChannels, ValueWordsAsTheMachineCsvWritesThem) {
  const struct {
    const char* text;
    std::optional<uint32_t> raw;
  } cases[] = {
      {"12.345", 12345u | 3u << 24},
      {"-12.345", 12345u | 0x800000u | 3u << 24},
      {"12345", 12345u},
      {"8388.607", 8388607u | 3u << 24},  // the largest magnitude
      {"0.000000001", 1u | 9u << 24},
      {"-0.00", 2u << 24},         // no sign on zero
      {"8388.608", std::nullopt},  // beyond 23 bits
      {"1,5", std::nullopt},       // a comma is no decimal point here
      {"1.", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1e3", std::nullopt},
      {"١٢", std::nullopt},  // digits of another script
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto raw = ParseRaw(QString::fromUtf8(c.text));
    EXPECT_EQ(raw, c.raw);
    if (raw && RawValue(*raw) != 0) {
      EXPECT_EQ(RawText(*raw, QLocale::c()), c.text);
    }
  }
  EXPECT_EQ(RawText(12345u | 3u << 24, QLocale(QLocale::Czech)), "12,345");
  EXPECT_EQ(ParseRaw("-12,345", u','), 12345u | 0x800000u | 3u << 24);
  EXPECT_EQ(ParseRaw("-12.345", u','), std::nullopt);
}

}  // namespace
