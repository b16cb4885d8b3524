#include "driverlibs/core/ReplySearch.h"

#include <algorithm>
#include <cstring>

#include "driverlibs/core/StatusTexts.h"

namespace zdrv {

bool ReplySearch::Take(const zframe::Frame& frame) {
  // The request's own echo says nothing about the module.
  if (frame == request_) return false;
  if (!zframe::Answers(frame, request_)) {
    foreign_ = true;
    return false;
  }
  reply_ = frame;
  return true;
}

bool ReplySearch::FeedStream(const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    window_[held_++] = data[i];
    if (held_ < zframe::kFrameSize) continue;
    if (zframe::CrcOk(window_)) {
      if (Take(window_)) return true;
      held_ = 0;
    } else {
      // Not a frame here: drop one byte and look again one byte later.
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
    return false;
  }
  std::memcpy(frame.data(), data, zframe::kFrameSize);
  if (!zframe::CrcOk(frame)) {
    noise_ = true;
    return false;
  }
  return Take(frame);
}

int32_t ReplySearch::DeadlineStatus() const {
  if (foreign_) return kUnexpectedReply;
  if (noise_ || held_ > 0) return kBadCrc;
  return kTimeout;
}

}  // namespace zdrv
