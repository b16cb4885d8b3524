/*
 * Takes samples in time order into chunks, keeps summaries of each block and chunk as they arrive,
 * and moves the columns of older chunks to a temporary file. Readers find their chunks by binary
 * search on index or time and get the columns through ColumnsOf, which hides whether they lie in
 * memory or in the file. Statistics and curves use the summaries where these suffice and turn to
 * single samples only at a span's edges or in a close view. All of this rests on times that do not
 * decrease, which Append enforces.
 */
#include "trend/SampleStore.h"

#include <QDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Marks a block range that has no value yet. Block sizes are limited to 0xFFFE, so no real place
// in a block equals it.
constexpr uint16_t kNone = 0xFFFF;
// The status of samples whose columns could not be read back from the
// temporary file.
constexpr uint16_t kUnreadable = 0xFFFF;
const QString kUnreadableText = QStringLiteral(" Dočasný soubor záznamu nelze přečíst");
constexpr int kCachedChunks = 4;

template <typename T>
size_t CapacityBytes(const std::vector<T>& v) {
  // Capacity, not size: reserved room takes memory too.
  return v.capacity() * sizeof(T);
}

template <typename T>
bool WriteColumn(QTemporaryFile& file, const std::vector<T>& v) {
  const qint64 bytes = static_cast<qint64>(v.size() * sizeof(T));
  // A short write counts as a failure, so a chunk is not given up half written.
  return file.write(reinterpret_cast<const char*>(v.data()), bytes) == bytes;
}

template <typename T>
bool ReadColumn(QTemporaryFile& file, std::vector<T>& v, size_t n) {
  v.resize(n);
  const qint64 bytes = static_cast<qint64>(n * sizeof(T));
  return file.read(reinterpret_cast<char*>(v.data()), bytes) == bytes;
}

}  // namespace

// The samples of one chunk, field by field. The vectors keep a row for each sample, failed ones
// included, so that one index fits them all.
struct TSampleStore::Columns {
  std::vector<int64_t> elapsed, wall;
  std::vector<uint16_t> status;
  std::vector<uint32_t> raw;  // sample i, slot s at i * channels + s
  size_t Bytes() const {
    return CapacityBytes(elapsed) + CapacityBytes(wall) + CapacityBytes(status) +
           CapacityBytes(raw);
  }
};

// A run of blockSamples samples (fewer at a chunk's end).
struct TSampleStore::Block {
  int64_t firstMs = 0, lastMs = 0;
  uint16_t count = 0;
  bool broken = false;  // a failed tick in it
};

// A channel's smallest and largest value in a block and where they stand in it.
struct TSampleStore::BlockRange {
  // Valid only where the places differ from kNone. The values are floats to keep the summaries
  // small, so a thinned curve shows values rounded to float.
  float min = 0, max = 0;
  uint16_t minAt = kNone, maxAt = kNone;
};

// Samples in sequence that share one set of channels, so each row of raw has the same width. The
// summaries stay when the columns are spilled.
struct TSampleStore::Chunk {
  ChannelSet channels = 0;
  int slotCount = 0;
  int64_t firstIndex = 0;
  int count = 0;
  int64_t firstMs = 0, lastMs = 0;
  Columns columns;  // empty once spilled
  bool spilled = false;
  // Where the chunk's columns begin in the temporary file; meaningful once spilled is set.
  qint64 offset = 0;
  std::vector<RunningStats> stats;  // per slot
  std::vector<uint32_t> lastRaw;    // per slot
  std::vector<Block> blocks;
  std::vector<BlockRange> ranges;  // block b, slot s at b * slotCount + s
};

// A sample or a block as the curve sees it.
struct TSampleStore::Item {
  int64_t t0 = 0;
  // The times at which the minimum and maximum were taken; to be used only when any is set.
  double min = 0, max = 0, tMin = 0, tMax = 0;
  bool broken = false;
  bool any = false;
  bool startsRun = false;  // a single sample that begins a run
};

TSampleStore::TSampleStore() : TSampleStore(Limits{}) {}

TSampleStore::TSampleStore(Limits limits) : limits_(limits) {
  // Block::count and the places in BlockRange have 16 bits, and 0xFFFF is taken by kNone.
  limits_.blockSamples = std::clamp(limits_.blockSamples, 1, 0xFFFE);
  // A chunk holds whole blocks: 1000 samples with blocks of 64 become 960, and 10 become 64.
  limits_.chunkSamples = std::max(
      limits_.blockSamples, limits_.chunkSamples / limits_.blockSamples * limits_.blockSamples);
  limits_.memoryChunks = std::max(1, limits_.memoryChunks);
}

TSampleStore::~TSampleStore() = default;

uint16_t TSampleStore::StatusNumber(const QString& text) {
  const auto it = std::find(statusTexts_.begin(), statusTexts_.end(), text);
  // Numbers start at 1, because 0 means that the tick succeeded.
  if (it != statusTexts_.end()) return static_cast<uint16_t>(it - statusTexts_.begin() + 1);
  // More distinct texts than numbers: the last number serves the rest.
  if (statusTexts_.size() + 1 >= kUnreadable) return static_cast<uint16_t>(statusTexts_.size());
  statusTexts_.push_back(text);
  return static_cast<uint16_t>(statusTexts_.size());
}

QString TSampleStore::StatusText(uint16_t status) const {
  if (status == kUnreadable) return kUnreadableText;
  return status >= 1 && status <= statusTexts_.size() ? statusTexts_[status - 1] : QString();
}

// Gives the chunk the sample belongs in. A new one is begun when the last is full or has other
// channels, and older chunks are spilled first to make room for it.
TSampleStore::Chunk& TSampleStore::ChunkFor(const TrendSample& sample) {
  if (!chunks_.empty()) {
    Chunk& last = *chunks_.back();
    if (last.count < limits_.chunkSamples && last.channels == sample.channels) return last;
    // Its reserved room will not be filled any more, and many changes of channels would otherwise
    // each hold a whole chunk's memory.
    if (last.count < limits_.chunkSamples) {  // closed early by a change of channels
      last.columns.elapsed.shrink_to_fit();
      last.columns.wall.shrink_to_fit();
      last.columns.status.shrink_to_fit();
      last.columns.raw.shrink_to_fit();
      last.blocks.shrink_to_fit();
      last.ranges.shrink_to_fit();
    }
  }
  int inMemory = 0;
  for (const auto& c : chunks_) inMemory += c->spilled ? 0 : 1;
  for (auto& c : chunks_) {
    // Stops one below the limit, as the new chunk counts too: at a limit of 64 with 64 in memory,
    // the oldest goes and 63 remain beside the new one. After a failed spill nothing more is
    // tried.
    if (inMemory < limits_.memoryChunks || spillFailed_) break;
    if (c->spilled) continue;
    Spill(*c);
    if (c->spilled) --inMemory;
  }
  auto chunk = std::make_unique<Chunk>();
  chunk->channels = sample.channels;
  chunk->slotCount = ChannelCount(sample.channels);
  // The index the sample is about to get, since count_ grows only at the end of Append.
  chunk->firstIndex = count_;
  chunk->firstMs = sample.elapsedMs;
  const auto n = static_cast<size_t>(limits_.chunkSamples);
  chunk->columns.elapsed.reserve(n);
  chunk->columns.wall.reserve(n);
  chunk->columns.status.reserve(n);
  chunk->columns.raw.reserve(n * chunk->slotCount);
  // Every vector of a chunk at its full size at once: no growing, which
  // would leave the heap in pieces as chunks come and go.
  const size_t blocks = n / static_cast<size_t>(limits_.blockSamples);
  chunk->blocks.reserve(blocks);
  chunk->ranges.reserve(blocks * chunk->slotCount);
  chunk->stats.resize(chunk->slotCount);
  chunk->lastRaw.resize(chunk->slotCount);
  chunks_.push_back(std::move(chunk));
  return *chunks_.back();
}

// Moves a chunk's columns to the end of the temporary file. They are released only after
// everything is written and flushed, so a failure at any step leaves the chunk whole in memory.
void TSampleStore::Spill(Chunk& chunk) {
  if (!spill_) {
    // Made at the first spill, so a short run needs no file. QTemporaryFile removes it when the
    // store is destroyed.
    spill_ =
        std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/qr360-trend-XXXXXX"));
    if (!spill_->open()) {
      spillFailed_ = true;  // the samples stay in memory
      return;
    }
  }
  const qint64 offset = spilledBytes_;
  const Columns& c = chunk.columns;
  // The seek is needed because reading back moves the position. ColumnsOf reads the columns in
  // this same order, so the two must change together.
  if (!spill_->seek(offset) || !WriteColumn(*spill_, c.elapsed) || !WriteColumn(*spill_, c.wall) ||
      !WriteColumn(*spill_, c.status) || !WriteColumn(*spill_, c.raw) || !spill_->flush()) {
    spillFailed_ = true;
    return;
  }
  // Advanced only on success, so this counts complete chunks and marks where the next one begins.
  spilledBytes_ = spill_->pos();
  chunk.offset = offset;
  chunk.spilled = true;
  // Replaced rather than cleared, as clear() would keep the capacity.
  chunk.columns = Columns{};
}

bool TSampleStore::Append(const TrendSample& s) {
  // Equal times are accepted. A refused sample leaves a pending run start in place for the next
  // one.
  if (count_ > 0 && s.elapsedMs < LastMs()) return false;
  Chunk& c = ChunkFor(s);
  const int i = c.count;
  const int at = i % limits_.blockSamples;
  // Also true for the first sample of a new chunk, so blocks do not reach across chunks. With
  // blocks of 64, sample 130 of a chunk stands at place 2 of its third block.
  if (at == 0) {
    c.blocks.push_back(Block{s.elapsedMs, s.elapsedMs, 0, false});
    c.ranges.resize(c.ranges.size() + c.slotCount);
  }
  Block& block = c.blocks.back();
  if (runPending_) {
    // count_ is still this sample's own index here, and the list stays sorted, as Items needs.
    runStarts_.push_back(count_);
    runPending_ = false;
    block.broken = true;  // its curve joins neither run to the other
  }
  // Taken after the resize above, which may move the ranges in memory.
  BlockRange* ranges = c.ranges.data() + (c.blocks.size() - 1) * c.slotCount;
  c.columns.elapsed.push_back(s.elapsedMs);
  c.columns.wall.push_back(s.wallMs);
  c.columns.status.push_back(s.status);
  for (int ch = 0, slot = 0; ch < kInputChannels; ++ch) {
    if (!HasChannel(c.channels, ch)) continue;
    // A failed tick stores zeros to keep the rows equally long. The status, not the word, tells
    // that there is no value.
    const uint32_t raw = s.Ok() ? s.raw[ch] : 0;
    c.columns.raw.push_back(raw);
    if (s.Ok()) {
      const double v = RawValue(raw);
      c.stats[slot].Add(v);
      c.lastRaw[slot] = raw;
      BlockRange& r = ranges[slot];
      const auto f = static_cast<float>(v);
      // The strict comparison keeps the earliest place among equal values.
      if (r.minAt == kNone || f < r.min) r.min = f, r.minAt = static_cast<uint16_t>(at);
      if (r.maxAt == kNone || f > r.max) r.max = f, r.maxAt = static_cast<uint16_t>(at);
    }
    // Slots count just the chunk's own channels, in ascending order.
    ++slot;
  }
  block.lastMs = s.elapsedMs;
  ++block.count;
  if (s.Ok()) {
    recorded_ |= c.channels;
  } else {
    block.broken = true;
    ++failed_;
  }
  c.lastMs = s.elapsedMs;
  ++c.count;
  ++count_;
  return true;
}

std::optional<TrendSample> TSampleStore::Last() const {
  if (count_ == 0) return std::nullopt;
  return At(count_ - 1);
}

int64_t TSampleStore::FirstMs() const {
  return chunks_.empty() ? 0 : chunks_.front()->firstMs;
}

int64_t TSampleStore::LastMs() const {
  return chunks_.empty() ? 0 : chunks_.back()->lastMs;
}

// Gives a chunk's columns, reading them from the file if they were spilled. The returned pointer
// keeps read-back columns alive even after the cache drops them, but columns in memory are valid
// only until the chunk is appended to or spilled. Although const, it changes the cache and the
// file position, so calls from several threads must not overlap.
std::shared_ptr<const TSampleStore::Columns> TSampleStore::ColumnsOf(int index) const {
  const Chunk& chunk = *chunks_[index];
  // A chunk in memory owns its columns: a pointer that owns nothing.
  if (!chunk.spilled)
    return std::shared_ptr<const Columns>(std::shared_ptr<void>(), &chunk.columns);
  for (size_t i = 0; i < cache_.size(); ++i) {
    if (cache_[i].first != index) continue;
    // Moves the hit to the front and keeps the order of the others, so the least recently used
    // entry stays last.
    std::rotate(cache_.begin(), cache_.begin() + static_cast<long>(i),
                cache_.begin() + static_cast<long>(i) + 1);
    return cache_.front().second;
  }
  auto columns = std::make_shared<Columns>();
  const auto n = static_cast<size_t>(chunk.count);
  if (!spill_->seek(chunk.offset) || !ReadColumn(*spill_, columns->elapsed, n) ||
      !ReadColumn(*spill_, columns->wall, n) || !ReadColumn(*spill_, columns->status, n) ||
      !ReadColumn(*spill_, columns->raw, n * chunk.slotCount)) {
    // Times from the thinned blocks keep the order; every sample reads as failed.
    columns->elapsed.assign(n, chunk.firstMs);
    columns->wall.assign(n, 0);
    columns->status.assign(n, kUnreadable);
    columns->raw.assign(n * chunk.slotCount, 0);
    // Each sample takes its block's first time, so the times still ascend and agree with the
    // summaries by which chunks are found.
    for (size_t b = 0; b < chunk.blocks.size(); ++b) {
      const size_t first = b * limits_.blockSamples;
      for (size_t i = first; i < first + chunk.blocks[b].count && i < n; ++i)
        columns->elapsed[i] = chunk.blocks[b].firstMs;
    }
  }
  // A failed read is cached as well, so the file is not tried again until the entry is dropped.
  cache_.insert(cache_.begin(), {index, std::move(columns)});
  if (cache_.size() > kCachedChunks) cache_.pop_back();
  return cache_.front().second;
}

// Rebuilds one sample from its row. For channels 0 and 3, sample 5 has channel 3 at raw[5 * 2 +
// 1], that is raw[11]; channels outside the chunk's set stay 0.
TrendSample TSampleStore::SampleOf(const Chunk& chunk, const Columns& c, int i) const {
  TrendSample s;
  s.elapsedMs = c.elapsed[i];
  s.wallMs = c.wall[i];
  s.status = c.status[i];
  s.channels = chunk.channels;
  for (int ch = 0, slot = 0; ch < kInputChannels; ++ch) {
    if (HasChannel(chunk.channels, ch))
      s.raw[ch] = c.raw[static_cast<size_t>(i) * chunk.slotCount + slot++];
  }
  return s;
}

// The index must lie in [0, Count()). The search finds the first chunk that begins after it, and
// the one before holds it: with chunks beginning at 0, 4096 and 5000, index 4500 is sample 404 of
// the second.
TrendSample TSampleStore::At(int64_t index) const {
  const auto it = std::upper_bound(chunks_.begin(), chunks_.end(), index,
                                   [](int64_t i, const auto& c) { return i < c->firstIndex; });
  const int ci = static_cast<int>(it - chunks_.begin()) - 1;
  return SampleOf(*chunks_[ci], *ColumnsOf(ci), static_cast<int>(index - chunks_[ci]->firstIndex));
}

// The visitor must not append to the store, since that can spill the chunk whose columns are being
// read here.
void TSampleStore::ForEach(const std::function<void(const TrendSample&)>& visit) const {
  for (size_t ci = 0; ci < chunks_.size(); ++ci) {
    const Chunk& chunk = *chunks_[ci];
    const auto c = ColumnsOf(static_cast<int>(ci));
    for (int i = 0; i < chunk.count; ++i) visit(SampleOf(chunk, *c, i));
  }
}

// Both ends are inclusive: for chunks 0 to 10, 11 to 20 and 21 to 30, the span 10 to 20 gives {0,
// 2}. The second search begins at the first result, so the pair is not reversed even for a span
// that ends before it starts.
std::pair<int, int> TSampleStore::ChunksIn(int64_t fromMs, int64_t toMs) const {
  const auto first = std::lower_bound(chunks_.begin(), chunks_.end(), fromMs,
                                      [](const auto& c, int64_t t) { return c->lastMs < t; });
  const auto last = std::upper_bound(first, chunks_.end(), toMs,
                                     [](int64_t t, const auto& c) { return t < c->firstMs; });
  return {static_cast<int>(first - chunks_.begin()), static_cast<int>(last - chunks_.begin())};
}

SpanStats TSampleStore::Stats(int channel, int64_t fromMs, int64_t toMs) const {
  SpanStats out;
  const auto [a, b] = ChunksIn(fromMs, toMs);
  for (int ci = a; ci < b; ++ci) {
    const Chunk& chunk = *chunks_[ci];
    if (!HasChannel(chunk.channels, channel)) continue;
    const int slot = ChannelSlot(chunk.channels, channel);
    // A chunk wholly inside the span is answered by its summary, without touching the file.
    // Usually only the chunks at the edges are read sample by sample.
    if (chunk.firstMs >= fromMs && chunk.lastMs <= toMs) {
      out.stats.Merge(chunk.stats[slot]);
      // Chunks come in order of time, so the latest with a value wins. One with failed ticks alone
      // must not replace the word with its initial 0.
      if (chunk.stats[slot].count > 0) out.lastRaw = chunk.lastRaw[slot];
      continue;
    }
    const auto columns = ColumnsOf(ci);
    const Columns& c = *columns;
    for (int i = 0; i < chunk.count; ++i) {
      if (c.elapsed[i] < fromMs || c.elapsed[i] > toMs || c.status[i] != 0) continue;
      const uint32_t raw = c.raw[static_cast<size_t>(i) * chunk.slotCount + slot];
      out.stats.Add(RawValue(raw));
      out.lastRaw = raw;
    }
  }
  return out;
}

// Counts from the summaries alone, so choosing how to draw costs no file access. A block that
// touches the span counts whole, and failed samples count too, so the result can be too high but
// not too low.
int64_t TSampleStore::ApproximateCount(int64_t fromMs, int64_t toMs) const {
  int64_t n = 0;
  const auto [a, b] = ChunksIn(fromMs, toMs);
  for (int ci = a; ci < b; ++ci) {
    const Chunk& chunk = *chunks_[ci];
    if (chunk.firstMs >= fromMs && chunk.lastMs <= toMs) {
      n += chunk.count;
      continue;
    }
    for (const Block& block : chunk.blocks) {
      if (block.lastMs >= fromMs && block.firstMs <= toMs) n += block.count;
    }
  }
  return n;
}

// Chunks that did not read the channel give broken items without values, which makes the curve
// break there.
std::vector<TSampleStore::Item> TSampleStore::Items(int channel, int64_t fromMs, int64_t toMs,
                                                    bool thinned) const {
  // The items in [fromMs, toMs], with the last one before and the first one
  // after, so that a curve reaches the edges; false once past the span.
  std::vector<Item> items;
  std::optional<Item> before;
  // Holds back the latest item that ends before the span until one inside or after it comes. For
  // samples at 0, 10, 20 and 30 and the span 12 to 18, it keeps 10 and 20 and then stops.
  const auto take = [&](const Item& item, int64_t lastMs) {
    if (lastMs < fromMs) {
      before = item;
      return true;
    }
    if (before) items.push_back(*std::exchange(before, std::nullopt));
    items.push_back(item);
    return item.t0 <= toMs;
  };
  auto [a, b] = ChunksIn(fromMs, toMs);
  // One chunk more on either side, as the neighbours just outside the span may lie there.
  a = std::max(0, a - 1);
  b = std::min(static_cast<int>(chunks_.size()), b + 1);
  for (int ci = a; ci < b; ++ci) {
    const Chunk& chunk = *chunks_[ci];
    const bool has = HasChannel(chunk.channels, channel);
    const int slot = has ? ChannelSlot(chunk.channels, channel) : 0;
    if (thinned) {
      for (size_t bi = 0; bi < chunk.blocks.size(); ++bi) {
        const Block& block = chunk.blocks[bi];
        Item item;
        item.t0 = block.firstMs;
        item.broken = block.broken || !has;
        if (has) {
          const BlockRange& r = chunk.ranges[bi * chunk.slotCount + slot];
          item.any = r.minAt != kNone;
          // Where in the block its minimum and maximum lie, from their places.
          const double step = block.count > 1 ? static_cast<double>(block.lastMs - block.firstMs) /
                                                    (block.count - 1)
                                              : 0.0;
          item.min = r.min;
          item.max = r.max;
          // Exact for evenly spaced ticks: in a block of 5 samples from 1000 to 1400 ms the step
          // is 100, so place 3 lies at 1300 ms. Without a value the place is kNone and the time
          // means nothing, but then any is false.
          item.tMin = static_cast<double>(block.firstMs) + step * r.minAt;
          item.tMax = static_cast<double>(block.firstMs) + step * r.maxAt;
        }
        if (!take(item, block.lastMs)) return items;
      }
      continue;
    }
    const auto columns = ColumnsOf(ci);
    const Columns& c = *columns;
    // The first run start at or after this chunk. From here it advances along with the samples,
    // with no search for each.
    auto run = std::lower_bound(runStarts_.begin(), runStarts_.end(), chunk.firstIndex);
    for (int i = 0; i < chunk.count; ++i) {
      Item item;
      item.t0 = c.elapsed[i];
      if (run != runStarts_.end() && *run == chunk.firstIndex + i) {
        // Thinned blocks need no such mark, since Append flags a block in which a run begins as
        // broken.
        item.startsRun = true;
        ++run;
      }
      item.tMin = item.tMax = static_cast<double>(item.t0);
      item.any = has && c.status[i] == 0;
      item.broken = !item.any;
      if (item.any) {
        item.min = item.max = RawValue(c.raw[static_cast<size_t>(i) * chunk.slotCount + slot]);
      }
      if (!take(item, item.t0)) return items;
    }
  }
  // Still held when all samples looked at end before the span; the curve then has just this one.
  if (before) items.push_back(*before);
  return items;
}

// Collects the items of the span, merges those of one column into a group and turns each group
// into points. A group without a gap extends the current line; one with a gap ends it and stands
// alone.
std::vector<TracePolyline> TSampleStore::Trace(int channel, int64_t fromMs, int64_t toMs,
                                               int buckets) const {
  std::vector<TracePolyline> out;
  if (buckets < 1 || toMs <= fromMs || count_ == 0) return out;
  // Decides the detail: with 800 columns and blocks of 64, up to 1600 samples are drawn singly,
  // more are grouped by column, and from 51200 on the groups are built from thinned blocks.
  const int64_t n = ApproximateCount(fromMs, toMs);
  const bool grouped = n > 2 * static_cast<int64_t>(buckets);
  // Thinned blocks once a column holds a block's worth of samples.
  const std::vector<Item> items =
      Items(channel, fromMs, toMs, n >= static_cast<int64_t>(limits_.blockSamples) * buckets);

  const double width = static_cast<double>(toMs - fromMs);
  const auto bucketOf = [&](int64_t t) -> int64_t {
    // The neighbours outside get keys of their own, -1 and buckets, so they do not mix with the
    // values of the edge columns.
    if (t < fromMs) return -1;
    if (t > toMs) return buckets;
    // For 0 to 1000 ms in 10 columns, 250 falls into column 2. The end itself would give 10, so it
    // is held in column 9.
    return std::min<int64_t>(
        buckets - 1, static_cast<int64_t>(static_cast<double>(t - fromMs) * buckets / width));
  };

  TracePolyline line;
  const auto flush = [&] {
    if (!line.isEmpty()) out.push_back(std::move(line));
    line = TracePolyline();
  };
  const auto addPoints = [](const Item& g, TracePolyline& to) {
    if (!g.any) return;
    // Drawn in order of time, so the line enters and leaves the column on the right sides. A
    // single sample gives one point.
    const bool minFirst = g.tMin <= g.tMax;
    to.append(minFirst ? QPointF(g.tMin, g.min) : QPointF(g.tMax, g.max));
    if (g.min != g.max || g.tMin != g.tMax)
      to.append(minFirst ? QPointF(g.tMax, g.max) : QPointF(g.tMin, g.min));
  };
  const auto close = [&](const Item& g) {
    if (!g.broken) {
      // A run that begins with the column's first item ends just the line before; these points
      // open the next one.
      if (g.startsRun) flush();
      addPoints(g, line);
      return;
    }
    // The line is left empty, so the next unbroken group begins a new one and is not joined across
    // this gap.
    flush();
    if (!g.any) return;
    // Upright at one time: its values, without reaching across the gap in it.
    const double x = (g.tMin + g.tMax) / 2;
    TracePolyline own{QPointF(x, g.min)};
    if (g.max != g.min) own.append(QPointF(x, g.max));
    out.push_back(std::move(own));
  };

  std::optional<Item> group;
  int64_t key = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    // Ungrouped, each item has its own key and forms its own group. Grouped, the items come in
    // order of time, so those of one column follow each other.
    const int64_t k = grouped ? bucketOf(item.t0) : static_cast<int64_t>(i);
    if (group && k == key) {
      Item& g = *group;
      // Value and time move together: 3 at 10 ms, 7 at 20 and 1 at 30 leave the maximum 7 at 20
      // and the minimum 1 at 30.
      if (item.any && (!g.any || item.min < g.min)) g.min = item.min, g.tMin = item.tMin;
      if (item.any && (!g.any || item.max > g.max)) g.max = item.max, g.tMax = item.tMax;
      g.any = g.any || item.any;
      // A run that begins inside a column breaks it as a gap does.
      g.broken = g.broken || item.broken || item.startsRun;
      continue;
    }
    if (group) close(*group);
    group = item;
    key = k;
  }
  // The loop closes a group only when the next one begins, so the last group and the last line are
  // finished here.
  if (group) close(*group);
  flush();
  return out;
}

int TSampleStore::SpilledChunks() const {
  return static_cast<int>(
      std::count_if(chunks_.begin(), chunks_.end(), [](const auto& c) { return c->spilled; }));
}

// Spilled chunks add only their summaries, as their columns are empty. For status texts the string
// objects count, not their characters.
size_t TSampleStore::MemoryBytes() const {
  size_t bytes = sizeof(*this) + CapacityBytes(chunks_) + CapacityBytes(statusTexts_) +
                 CapacityBytes(runStarts_);
  for (const auto& c : chunks_) {
    bytes += sizeof(Chunk) + c->columns.Bytes() + CapacityBytes(c->stats) +
             CapacityBytes(c->lastRaw) + CapacityBytes(c->blocks) + CapacityBytes(c->ranges);
  }
  for (const auto& [index, columns] : cache_) bytes += sizeof(Columns) + columns->Bytes();
  return bytes;
}

// Two channels take 2 * 8 + 2 + 2 * 4 = 26 bytes.
int TSampleStore::ColumnBytesPerSample(int channels) {
  return static_cast<int>(2 * sizeof(int64_t) + sizeof(uint16_t) + channels * sizeof(uint32_t));
}

// Where a Block takes 24 bytes and a BlockRange 12, two channels in blocks of 64 cost 48 / 64 =
// 0.75 bytes per sample.
double TSampleStore::ThinnedBytesPerSample(int channels, int blockSamples) {
  return static_cast<double>(sizeof(Block) + channels * sizeof(BlockRange)) / blockSamples;
}
