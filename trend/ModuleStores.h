// The samples of every module a trend reads, a store each, in the order the
// modules are read: a curve is one input of one module, found by the
// module's address and the input. All stores count time from the same start,
// so the modules' curves stand side by side on one time axis.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "trend/SampleStore.h"

class TModuleStores {
 public:
  // addresses: the modules (none: they come with Add). The stores share the
  // memory that one store keeps in memory: each keeps its share of the chunks.
  explicit TModuleStores(std::vector<uint8_t> addresses = {0});
  // A module more, at the end (a recording's, as its rows name it).
  TSampleStore& Add(uint8_t address);

  const std::vector<uint8_t>& Addresses() const { return addresses_; }
  // Whether the stores are those of several modules (whose curves carry the
  // module's address in their names).
  bool Several() const { return addresses_.size() > 1; }
  int Size() const { return static_cast<int>(stores_.size()); }
  TSampleStore& At(int module) { return *stores_.at(module); }
  const TSampleStore& At(int module) const { return *stores_.at(module); }
  // The store of the module at the address; null for an address not read.
  TSampleStore* Of(uint8_t address);
  const TSampleStore* Of(uint8_t address) const;
  // The store that holds what a reading of the module at the address gives:
  // the one store where there is one, whatever its address.
  TSampleStore* For(uint8_t address) { return Several() ? Of(address) : stores_.front().get(); }

  // Over all modules.
  int64_t Count() const;
  int64_t FailedCount() const;
  int64_t FirstMs() const;
  int64_t LastMs() const;
  ChannelSet RecordedChannels() const;
  void SetStartWallMs(int64_t ms);
  int64_t StartWallMs() const { return startWallMs_; }
  // Every module's next sample begins a run of its own.
  void BeginRun();

 private:
  std::vector<uint8_t> addresses_;
  std::vector<std::unique_ptr<TSampleStore>> stores_;
  int64_t startWallMs_ = 0;
};
