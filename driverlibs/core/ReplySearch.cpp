/*
 * Sorts what arrives after a request into the reply, foreign frames and noise. FeedStream slides a
 * frame-sized window along the bytes and FeedDatagram takes a packet whole; both hand frames with
 * a good CRC to Take, which decides. What was rejected is remembered in foreign_ and noise_, from
 * which DeadlineStatus picks the status.
 */
#include "driverlibs/core/ReplySearch.h"

#include <algorithm>
#include <cstring>

#include "driverlibs/core/StatusTexts.h"

namespace zdrv {

bool ReplySearch::Take(const zframe::Frame& frame) {
  // The request's own echo says nothing about the module.
  if (frame == request_) {
    if (trace_) trace_->Rx(trace::Verdict::Echo, frame);
    return false;
  }
  if (!zframe::Answers(frame, request_)) {
    foreign_ = true;
    if (trace_) trace_->Rx(ForeignVerdict(frame, request_), frame);
    return false;
  }
  reply_ = frame;
  if (trace_) trace_->Rx(trace::Verdict::Reply, frame);
  return true;
}

void ReplySearch::TraceDropped() {
  trace_->Dropped(request_, dropped_);
  dropped_.clear();
}

void ReplySearch::Finish() {
  if (trace_ == nullptr) return;
  dropped_.insert(dropped_.end(), window_.begin(), window_.begin() + static_cast<ptrdiff_t>(held_));
  TraceDropped();
}

bool ReplySearch::FeedStream(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    window_[held_++] = data[i];
    if (held_ < zframe::kFrameSize) continue;
    if (zframe::CrcOk(window_)) {
      // The dropped bytes arrived before this frame, so they are traced first.
      if (trace_ && !dropped_.empty()) TraceDropped();
      // The window stays full here, so a search must not be fed again after true.
      if (Take(window_)) return true;
      held_ = 0;
    } else {
      // Not a frame here: drop one byte and look again one byte later.
      if (trace_) dropped_.push_back(window_[0]);
      // With one stray byte ahead of a reply, the first full window fails, shifts by one and
      // matches on the next byte.
      std::copy(window_.begin() + 1, window_.end(), window_.begin());
      --held_;
      noise_ = true;
    }
  }
  return false;
}

bool ReplySearch::FeedDatagram(const uint8_t* data, size_t size) {
  zframe::Frame frame{};
  if (size != zframe::kFrameSize) {
    noise_ = noise_ || size > 0;
    if (trace_) trace_->Noise(data, size);
    return false;
  }
  std::memcpy(frame.data(), data, zframe::kFrameSize);
  if (!zframe::CrcOk(frame)) {
    noise_ = true;
    if (trace_) trace_->Rx(trace::Verdict::BadCrc, frame);
    return false;
  }
  return Take(frame);
}

int32_t ReplySearch::DeadlineStatus() const {
  // A good foreign frame outranks noise; an unfinished frame still in the window counts as a bad
  // CRC.
  if (foreign_) return kUnexpectedReply;
  if (noise_ || held_ > 0) return kBadCrc;
  return kTimeout;
}

}  // namespace zdrv
