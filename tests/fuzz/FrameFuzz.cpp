// The frame assembler and the CRC check, fed with bytes and pauses.
// Properties: the assembler returns exactly the frames that a plain model of
// the silence rule delimits; a frame is accepted exactly when its last two
// bytes are the CRC-16/MODBUS of its body (by a table computed here, not the
// code under test); every corruption that CRC-16 guarantees to catch (any
// one to three flipped bits, any one changed byte) is rejected.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/ReferenceCrc.h"
#include "wire/Frame.h"

namespace {

using zframe::Frame;
using zframe::kFrameSize;

void CheckAcceptance(const Frame& f) {
  FUZZ_CHECK(zframe::CrcOk(f) == ReferenceGood(f.data()),
             "a frame is accepted exactly when its CRC is good");
}

// Pairs of (byte, pause): the pause byte times 20 us since the last byte,
// against a gap of 1000 us, so that about half the pauses discard a partial frame.
void AssembleStream(const uint8_t* data, size_t size) {
  constexpr int64_t kGap = 1000;
  zframe::Assembler assembler(kGap);
  std::vector<uint8_t> pending;  // the model
  int64_t now = 0;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const int64_t pause = int64_t{data[i + 1]} * 20;
    now += pause;
    if (!pending.empty() && pause > kGap) pending.clear();
    pending.push_back(data[i]);
    const auto frame = assembler.Feed(data[i], now);
    if (pending.size() == kFrameSize) {
      FUZZ_CHECK(frame.has_value(), "ten bytes without a long pause make a frame");
      FUZZ_CHECK(std::equal(pending.begin(), pending.end(), frame->begin()),
                 "the frame holds the last ten bytes in order");
      CheckAcceptance(*frame);
      pending.clear();
    } else {
      FUZZ_CHECK(!frame.has_value(), "no frame before the tenth byte");
    }
    FUZZ_CHECK(assembler.Pending() == pending.size(), "pending bytes as the model has them");
  }
}

void CorruptGoodFrame(const uint8_t* data, size_t size) {
  zframe::Body body{};
  for (size_t i = 0; i < body.size() && i < size; ++i) body[i] = data[i];
  const Frame good = zframe::Seal(body);
  FUZZ_CHECK(ReferenceGood(good.data()), "a sealed frame carries the CRC of its body");
  FUZZ_CHECK(zframe::CrcOk(good), "a sealed frame is accepted");

  // Every changed byte (a burst of at most eight bits).
  for (size_t pos = 0; pos < kFrameSize; ++pos) {
    for (unsigned x = 1; x < 256; ++x) {
      Frame bad = good;
      bad[pos] ^= static_cast<uint8_t>(x);
      FUZZ_CHECK(!zframe::CrcOk(bad), "a frame with one changed byte is rejected");
    }
  }
  // Two and three flipped bits at positions the input chooses.
  const auto flip = [](Frame& f, unsigned bit) { f[bit / 8 % kFrameSize] ^= 1u << (bit % 8); };
  for (size_t i = 8; i + 2 < size && i < 8 + 3 * 64; i += 3) {
    const unsigned a = data[i] % 80, b = data[i + 1] % 80, c = data[i + 2] % 80;
    if (a == b || b == c || a == c) continue;
    Frame two = good;
    flip(two, a);
    flip(two, b);
    FUZZ_CHECK(!zframe::CrcOk(two), "a frame with two flipped bits is rejected");
    Frame three = two;
    flip(three, c);
    FUZZ_CHECK(!zframe::CrcOk(three), "a frame with three flipped bits is rejected");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AssembleStream(data, size);
  CorruptGoodFrame(data, size);
  return 0;
}
