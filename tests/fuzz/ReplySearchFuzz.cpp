// The reply search on what a line may bring around one request: its echo,
// its reply, replies with other tags, frames of other modules, damaged
// frames and stray bytes, fed as a serial byte stream and as datagrams.
// Properties: a frame taken as the reply is always the request's (good CRC,
// its address, command and tag by a CRC and tag computed here, never the
// request itself); over datagrams, and on a stream of whole frames, the reply
// is found exactly when one came, and it is the first that came; the status
// at the deadline says what came (over datagrams exactly).
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "driverlibs/core/ReplySearch.h"
#include "driverlibs/core/StatusTexts.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/ReferenceCrc.h"

namespace {

using zframe::Frame;
using Bytes = std::vector<uint8_t>;

Frame Sealed(const std::array<uint8_t, 8>& body) {
  Frame f{};
  for (size_t i = 0; i < 8; ++i) f[i] = body[i];
  const uint16_t crc = ReferenceCrc(f.data(), 8);
  f[8] = static_cast<uint8_t>(crc & 0xFF);
  f[9] = static_cast<uint8_t>(crc >> 8);
  return f;
}

// The tag of the request's reply: its CRC low byte, complemented where that
// byte equals the request's byte 3.
uint8_t ReferenceTag(const Frame& request) {
  const auto low = static_cast<uint8_t>(ReferenceCrc(request.data(), 8) & 0xFF);
  return low == request[3] ? static_cast<uint8_t>(~low) : low;
}

bool IsReply(const uint8_t* f, size_t size, const Frame& request) {
  return size == zframe::kFrameSize && ReferenceGood(f) && f[0] == request[0] &&
         f[1] == request[1] && f[3] == ReferenceTag(request);
}

bool IsEcho(const Bytes& b, const Frame& request) {
  return b.size() == request.size() && std::equal(b.begin(), b.end(), request.begin());
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void CheckTaken(const Frame& reply, const Frame& request) {
  FUZZ_CHECK(IsReply(reply.data(), reply.size(), request),
             "the frame taken is the request's reply: CRC, address, command and tag");
  FUZZ_CHECK(reply != request, "the request itself is never its reply");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  std::array<uint8_t, 8> body{};
  for (uint8_t& b : body) b = in.Next();
  // Often a request whose CRC low byte equals its byte 3, where the tag is
  // the complement: the last parameter byte is chosen to make it so.
  if (in.Next() & 1) {
    for (int v = 0; v < 256; ++v) {
      body[7] = static_cast<uint8_t>(v);
      if (Sealed(body)[8] == body[3]) break;
    }
  }
  const Frame request = Sealed(body);
  const uint8_t tag = ReferenceTag(request);
  FUZZ_CHECK(tag != request[3], "a reply differs from its request in byte 3");
  FUZZ_CHECK(zframe::TagOf(request) == tag, "the tag as the protocol defines it");

  // What arrives, one piece per operation of the input.
  std::vector<Bytes> arrivals;
  bool wholeFrames = true;  // only whole frames with a good CRC
  while (in.More() && arrivals.size() < 64) {
    const uint8_t op = in.Next() % 6;
    Bytes piece;
    if (op == 0) {  // stray bytes
      for (int n = in.Next() % 16; n > 0; --n) piece.push_back(in.Next());
      wholeFrames = false;
    } else if (op == 1) {  // the echo
      piece.assign(request.begin(), request.end());
    } else if (op == 2 || op == 5) {  // the reply, or the reply damaged
      const Frame f = Sealed(
          {request[0], request[1], in.Next(), tag, in.Next(), in.Next(), in.Next(), in.Next()});
      piece.assign(f.begin(), f.end());
      if (op == 5) {
        piece[in.Next() % piece.size()] ^= static_cast<uint8_t>(in.Next() | 1);
        wholeFrames = false;
      }
    } else if (op == 3) {  // the request's address and command, any tag
      const Frame f = Sealed({request[0], request[1], in.Next(), in.Next(), in.Next(), in.Next(),
                              in.Next(), in.Next()});
      piece.assign(f.begin(), f.end());
    } else {  // any frame
      std::array<uint8_t, 8> b{};
      for (uint8_t& x : b) x = in.Next();
      const Frame f = Sealed(b);
      piece.assign(f.begin(), f.end());
    }
    arrivals.push_back(piece);
  }

  // Datagrams: an exact model of the search.
  {
    zdrv::ReplySearch search(request);
    std::optional<Bytes> expected;
    bool foreign = false, noise = false;
    for (const Bytes& d : arrivals) {
      const bool found = search.FeedDatagram(d.data(), d.size());
      const bool reply = IsReply(d.data(), d.size(), request);
      FUZZ_CHECK(found == reply, "a datagram is the reply exactly when it answers the request");
      if (found) {
        CheckTaken(search.Reply(), request);
        FUZZ_CHECK(std::equal(d.begin(), d.end(), search.Reply().begin()),
                   "the reply is the datagram that answered");
        expected = d;
        break;
      }
      const bool good = d.size() == zframe::kFrameSize && ReferenceGood(d.data());
      foreign = foreign || (good && !IsEcho(d, request));
      noise = noise || (!d.empty() && !good);
    }
    if (!expected) {
      const int32_t status = foreign ? zdrv::kUnexpectedReply
                             : noise ? zdrv::kBadCrc
                                     : zdrv::kTimeout;
      FUZZ_CHECK(search.DeadlineStatus() == status, "the deadline's status says what came");
    }
  }

  // A serial stream: the same pieces glued together, cut where the input says.
  {
    Bytes stream;
    for (const Bytes& a : arrivals) stream.insert(stream.end(), a.begin(), a.end());
    zdrv::ReplySearch search(request);
    bool found = false;
    size_t fed = 0;
    while (fed < stream.size() && !found) {
      const size_t chunk = std::min<size_t>(stream.size() - fed, 1 + in.Next() % 23);
      found = search.FeedStream(stream.data() + fed, chunk);
      fed += chunk;
    }
    std::optional<Bytes> first;  // the first piece that answers
    bool onlyEchoes = true;
    for (const Bytes& a : arrivals) {
      if (!first && IsReply(a.data(), a.size(), request)) first = a;
      onlyEchoes = onlyEchoes && IsEcho(a, request);
    }
    if (found) {
      CheckTaken(search.Reply(), request);
      bool inStream = false;
      for (size_t i = 0; i + zframe::kFrameSize <= stream.size() && !inStream; ++i) {
        inStream = std::equal(search.Reply().begin(), search.Reply().end(), stream.begin() + i);
      }
      FUZZ_CHECK(inStream, "the reply is ten bytes that came in a row");
    } else {
      const int32_t status = search.DeadlineStatus();
      FUZZ_CHECK(
          status == zdrv::kTimeout || status == zdrv::kBadCrc || status == zdrv::kUnexpectedReply,
          "the deadline gives a status of what came");
      if (onlyEchoes) FUZZ_CHECK(status == zdrv::kTimeout, "only echoes: the module is silent");
    }
    if (wholeFrames) {
      FUZZ_CHECK(found == first.has_value(), "among whole frames the reply is found if it came");
      if (found) {
        FUZZ_CHECK(std::equal(first->begin(), first->end(), search.Reply().begin()),
                   "among whole frames the first reply is taken");
      }
    }
  }
  return 0;
}
