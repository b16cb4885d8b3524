// Every sample of a trend run, kept for export, with what the chart needs to
// draw any span quickly: per-block minimum and maximum ("thinned" samples) and
// per-chunk statistics.
//
// Samples live in chunks of a fixed number of samples, one column per field.
// Above a number of chunks in memory the oldest chunk's columns move to a
// temporary file; its thinned blocks and statistics stay in memory, so the
// chart still draws it at any span that needs no single samples, and export,
// statistics at the edge of a span and a close zoom read it back. Memory
// therefore stays bounded by the chunk limit plus the thinned blocks (about
// one sixty-fourth of the samples) while the temporary file takes the chunks.
// When it cannot be made or a write to it fails (a full disk), the chunks not
// moved yet stay in memory, and so do all later ones: no sample is lost, but
// memory is no longer bounded. A chunk that cannot be read back from the file
// gives failed samples (" Dočasný soubor záznamu nelze přečíst") at its
// thinned blocks' times, never other values.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "live/Channels.h"
#include "live/ValueWord.h"
#include "trend/RunningStats.h"

class QTemporaryFile;

// One tick of a run.
struct TrendSample {
  int64_t elapsedMs = 0;  // since the run started; never decreases
  int64_t wallMs = 0;     // the clock at the tick, ms since the epoch
  // 0: the values were read; otherwise the number of the store's text of the
  // status that failed the tick (StatusNumber), and no value is kept.
  uint16_t status = 0;
  ChannelSet channels = 0;                     // the channels the tick read (or was to read)
  std::array<uint32_t, kInputChannels> raw{};  // value words of the channels read
  bool Ok() const { return status == 0; }
};

// Statistics of one channel over a span.
struct SpanStats {
  RunningStats stats;
  uint32_t lastRaw = 0;  // the last value, with its decimals; valid when stats.count > 0
};

// A piece of a curve without a gap, in (elapsed ms, value).
using TracePolyline = QList<QPointF>;

// How the store divides its samples.
struct TrendStoreLimits {
  int chunkSamples = 4096;
  int blockSamples = 64;  // samples per thinned block; divides chunkSamples
  int memoryChunks = 64;  // chunks whose samples stay in memory, the newest one included
};

class TSampleStore {
 public:
  using Limits = TrendStoreLimits;

  TSampleStore();
  explicit TSampleStore(Limits limits);
  ~TSampleStore();
  TSampleStore(const TSampleStore&) = delete;
  TSampleStore& operator=(const TSampleStore&) = delete;

  // False (and nothing kept) for a sample earlier than the last one.
  bool Append(const TrendSample& sample);
  // The next sample appended begins a run of its own, whose curve does not
  // join the one before: a later recording added to a record, or polling
  // again after a time in which nothing was read.
  void BeginRun() { runPending_ = true; }

  // The number for a status text, the same for the same text; 1 for the first.
  uint16_t StatusNumber(const QString& text);
  QString StatusText(uint16_t status) const;

  int64_t Count() const { return count_; }
  int64_t FailedCount() const { return failed_; }
  std::optional<TrendSample> Last() const;
  int64_t FirstMs() const;
  int64_t LastMs() const;
  TrendSample At(int64_t index) const;
  // Every sample in order (spilled chunks are read back one at a time).
  void ForEach(const std::function<void(const TrendSample&)>& visit) const;
  // The channels of which a value was read at least once.
  ChannelSet RecordedChannels() const { return recorded_; }

  // Units, as the module's registers gave them; the run's start on the clock.
  void SetUnit(int channel, const QString& unit) { units_.at(channel) = unit; }
  const QString& Unit(int channel) const { return units_.at(channel); }
  void SetStartWallMs(int64_t ms) { startWallMs_ = ms; }
  int64_t StartWallMs() const { return startWallMs_; }

  // Last, minimum, maximum, mean and spread of a channel's values whose time
  // lies in [fromMs, toMs].
  SpanStats Stats(int channel, int64_t fromMs, int64_t toMs) const;

  // The curve of a channel over [fromMs, toMs] for a width of `buckets`
  // columns, with the sample just outside at either end so the curve reaches
  // the edges. At most two points per column: where more samples fall into a
  // column, its minimum and maximum in their order stand for them. A failed
  // tick, or a tick that did not read the channel, ends a polyline; a column
  // that holds one shows its values as an upright piece of its own, so no
  // line is ever drawn across a gap.
  std::vector<TracePolyline> Trace(int channel, int64_t fromMs, int64_t toMs, int buckets) const;

  // Bytes the store holds in memory (column capacities, thinned blocks,
  // chunk summaries, the read-back cache) and in its temporary file.
  size_t MemoryBytes() const;
  int64_t SpilledBytes() const { return spilledBytes_; }
  int SpilledChunks() const;
  // Bytes per sample for a number of channels: its columns (in memory until
  // its chunk is spilled) and its share of a thinned block (always in memory).
  static int ColumnBytesPerSample(int channels);
  static double ThinnedBytesPerSample(int channels, int blockSamples = Limits{}.blockSamples);

 private:
  struct Columns;
  struct Block;
  struct BlockRange;
  struct Chunk;
  struct Item;

  Chunk& ChunkFor(const TrendSample& sample);
  void Spill(Chunk& chunk);
  std::shared_ptr<const Columns> ColumnsOf(int chunk) const;
  TrendSample SampleOf(const Chunk& chunk, const Columns& columns, int i) const;
  // Chunks that hold samples in [fromMs, toMs]: [first, last), possibly empty.
  std::pair<int, int> ChunksIn(int64_t fromMs, int64_t toMs) const;
  // The samples, or the thinned blocks, of a channel that a curve over
  // [fromMs, toMs] draws.
  std::vector<Item> Items(int channel, int64_t fromMs, int64_t toMs, bool thinned) const;
  int64_t ApproximateCount(int64_t fromMs, int64_t toMs) const;

  Limits limits_;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  int64_t count_ = 0;
  int64_t failed_ = 0;
  ChannelSet recorded_ = 0;
  std::array<QString, kInputChannels> units_;
  int64_t startWallMs_ = 0;
  std::vector<QString> statusTexts_;
  std::vector<int64_t> runStarts_;  // first sample of each run after the first
  bool runPending_ = false;
  std::unique_ptr<QTemporaryFile> spill_;
  bool spillFailed_ = false;
  int64_t spilledBytes_ = 0;
  // Columns of spilled chunks read back, the most recent first.
  mutable std::vector<std::pair<int, std::shared_ptr<const Columns>>> cache_;
};
