/*
 * Spreads the samples of several modules over one store each and answers questions about all of
 * them together. Two parallel vectors hold the addresses and the stores, so a place found in one
 * serves the other and both must grow together. Counts are summed over the stores, times take the
 * earliest or latest, and a run start or a clock start is passed on to each store.
 */
#include "trend/ModuleStores.h"

#include <algorithm>

TModuleStores::TModuleStores(std::vector<uint8_t> addresses) : addresses_(std::move(addresses)) {
  TrendStoreLimits limits;
  // With the default of 64 chunks, three modules get 21 each. The inner max keeps an empty list
  // from dividing by zero, the outer one leaves a chunk to each of a hundred modules.
  limits.memoryChunks =
      std::max(1, limits.memoryChunks / std::max(1, static_cast<int>(addresses_.size())));
  for (size_t i = 0; i < addresses_.size(); ++i)
    stores_.push_back(std::make_unique<TSampleStore>(limits));
}

TSampleStore& TModuleStores::Add(uint8_t address) {
  addresses_.push_back(address);
  stores_.push_back(std::make_unique<TSampleStore>());
  // A store added after SetStartWallMs still gets the common start.
  stores_.back()->SetStartWallMs(startWallMs_);
  return *stores_.back();
}

TSampleStore* TModuleStores::Of(uint8_t address) {
  const auto it = std::find(addresses_.begin(), addresses_.end(), address);
  return it == addresses_.end() ? nullptr : stores_[it - addresses_.begin()].get();
}

const TSampleStore* TModuleStores::Of(uint8_t address) const {
  return const_cast<TModuleStores*>(this)->Of(address);
}

int64_t TModuleStores::Count() const {
  int64_t n = 0;
  for (const auto& s : stores_) n += s->Count();
  return n;
}

int64_t TModuleStores::FailedCount() const {
  int64_t n = 0;
  for (const auto& s : stores_) n += s->FailedCount();
  return n;
}

int64_t TModuleStores::FirstMs() const {
  int64_t first = 0;
  bool any = false;
  for (const auto& s : stores_) {
    // An empty store reports 0 and would win the minimum.
    if (s->Count() == 0) continue;
    first = any ? std::min(first, s->FirstMs()) : s->FirstMs();
    any = true;
  }
  return first;
}

int64_t TModuleStores::LastMs() const {
  int64_t last = 0;
  for (const auto& s : stores_) {
    if (s->Count() > 0) last = std::max(last, s->LastMs());
  }
  return last;
}

ChannelSet TModuleStores::RecordedChannels() const {
  ChannelSet set = 0;
  for (const auto& s : stores_) set |= s->RecordedChannels();
  return set;
}

void TModuleStores::SetStartWallMs(int64_t ms) {
  startWallMs_ = ms;
  for (auto& s : stores_) s->SetStartWallMs(ms);
}

void TModuleStores::BeginRun() {
  for (auto& s : stores_) s->BeginRun();
}
