// What the reply search puts into the trace: each frame with the verdict it
// got, and the bytes it dropped, on a serial line and over UDP.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driverlibs/core/ReplySearch.h"
#include "driverlibs/core/Trace.h"
#include "tests/support/TempDirectory.h"

namespace {

using zframe::Frame;
using Bytes = std::vector<uint8_t>;

// Each test gets its own temporary folder; Events() reads the log back through trace::ParseLine,
// so expectations compare parsed events and not the raw text of a line.
class DriverTrace : public ::testing::Test {
 protected:
  // An empty path would turn dir_ + "/trace.log" into a file in the root folder, so the test stops
  // here.
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  // "event word bytes" of each line, after checking the line's frame.
  std::vector<std::string> Events() {
    // Called while the test's TraceFile is still open, so the lines must already have reached the
    // file by then, not only when it closes.
    std::vector<std::string> out;
    std::ifstream in(dir_ + "/trace.log");
    for (std::string line; std::getline(in, line);) {
      const auto r = trace::ParseLine(line);
      EXPECT_TRUE(r.has_value()) << line;
      // The failure above does not end the test, and an empty result must not be dereferenced
      // below.
      if (!r) continue;
      EXPECT_EQ(r->pid, getpid());
      EXPECT_EQ(r->handle, 3);
      std::string e = trace::EventName(r->event);
      // Events such as noise carry no word; the received frames have their verdict here, which
      // gives "rx echo" or "rx bad-crc".
      if (!r->word.empty()) e += " " + r->word;
      for (uint8_t b : r->bytes) e += " " + std::to_string(b);
      out.push_back(e);
    }
    return out;
  }
  static std::string Of(const std::string& event, const Bytes& bytes) {
    std::string e = event;
    for (uint8_t b : bytes) e += " " + std::to_string(b);
    return e;
  }

  // Must stay declared before dir_: members are initialised in declaration order, and dir_ takes
  // its path from this one.
  TempDirectory tmp_;
  const std::string dir_ = tmp_.Path();
};

TEST_F(DriverTrace, EachFrameWithItsVerdictAndTheDroppedBytes) {
  trace::TraceFile file(dir_ + "/trace.log");
  const zdrv::TraceTap tap(&file, 3);
  // Byte 0 is the address, byte 1 the command and byte 3 the tag. The three frames for another
  // address, command or tag each differ from the reply in just one of these and carry a valid CRC,
  // so each can earn only its own verdict.
  const Frame request = zframe::Seal({5, 102, 0, 0, 40, 40, 0, 0});
  const uint8_t tag = zframe::TagOf(request);
  const Frame reply = zframe::Seal({5, 102, 0, tag, 40, 40, 7, 7});
  const Frame otherAddress = zframe::Seal({6, 102, 0, tag, 40, 40, 7, 7});
  const Frame otherCommand = zframe::Seal({5, 103, 0, tag, 40, 40, 7, 7});
  // The sum is an int; the cast wraps 255 to 0 and avoids a narrowing conversion inside the
  // braces.
  const Frame otherTag = zframe::Seal({5, 102, 0, uint8_t(tag + 1), 40, 40, 7, 7});
  Frame damaged = reply;
  // Changed after sealing and outside address, command and tag, so the CRC is the only thing wrong
  // with the frame.
  damaged[6] ^= 0x5A;
  const Bytes req(request.begin(), request.end()), rep(reply.begin(), reply.end());
  const Bytes dmg(damaged.begin(), damaged.end());

  // A serial line: the echo, a stray byte, a damaged reply, another module's
  // frame, two more stray bytes, the reply.
  Bytes line = req;
  line.push_back(0x00);
  line.insert(line.end(), dmg.begin(), dmg.end());
  line.insert(line.end(), otherAddress.begin(), otherAddress.end());
  // 0x05 is also the request's address, so this stray byte looks like the start of a reply. The
  // search must still find the real one that begins right after it.
  line.insert(line.end(), {0xFF, 0x05});
  line.insert(line.end(), rep.begin(), rep.end());
  zdrv::ReplySearch serial(request);
  serial.SetTrace(&tap);
  ASSERT_TRUE(serial.FeedStream(line.data(), line.size()));

  // At the deadline, what the search still held is dropped too.
  zdrv::ReplySearch cut(request);
  cut.SetTrace(&tap);
  // After one stray byte, 5 and 102 could begin a reply, so the stream search cannot judge them
  // until more bytes arrive or Finish() is called.
  const Bytes partial = {0x5A, 5, 102};
  EXPECT_FALSE(cut.FeedStream(partial.data(), partial.size()));
  cut.Finish();

  // UDP: a short datagram, a damaged one, a late reply, another command.
  zdrv::ReplySearch udp(request);
  udp.SetTrace(&tap);
  // A datagram is judged as a whole: the same three bytes are noise at once, with no Finish().
  EXPECT_FALSE(udp.FeedDatagram(partial.data(), partial.size()));
  EXPECT_FALSE(udp.FeedDatagram(damaged.data(), damaged.size()));
  EXPECT_FALSE(udp.FeedDatagram(otherTag.data(), otherTag.size()));
  EXPECT_FALSE(udp.FeedDatagram(otherCommand.data(), otherCommand.size()));
  EXPECT_TRUE(udp.FeedDatagram(reply.data(), reply.size()));

  // All three searches write through one tap into one file, so the events stand in call order. Of
  // the two equal noise entries in a row, the first comes from cut.Finish(), the second from the
  // short datagram.
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          Of("rx echo", req),
                          Of("noise", {0x00}),
                          Of("rx bad-crc", dmg),
                          Of("rx other-address", Bytes(otherAddress.begin(), otherAddress.end())),
                          Of("noise", {0xFF, 0x05}),
                          Of("rx reply", rep),
                          Of("noise", partial),
                          Of("noise", partial),
                          Of("rx bad-crc", dmg),
                          Of("rx other-tag", Bytes(otherTag.begin(), otherTag.end())),
                          Of("rx other-command", Bytes(otherCommand.begin(), otherCommand.end())),
                          Of("rx reply", rep),
                      }));
}

TEST_F(DriverTrace, OffWritesNothingAndTheSearchIsUnchanged) {
  const Frame request = zframe::Seal({5, 102, 0, 0, 40, 40, 0, 0});
  const Frame reply = zframe::Seal({5, 102, 0, zframe::TagOf(request), 40, 40, 7, 7});
  // A tap built without a file is off, yet it can still be handed to a search and called directly.
  const zdrv::TraceTap off;
  EXPECT_FALSE(off.On());
  // The leading stray byte takes the search through the path that would trace noise, so dropping
  // bytes is covered with the trace off as well.
  Bytes line = {0xFF};
  line.insert(line.end(), reply.begin(), reply.end());
  zdrv::ReplySearch s(request);
  s.SetTrace(&off);
  ASSERT_TRUE(s.FeedStream(line.data(), line.size()));
  EXPECT_EQ(s.Reply(), reply);
  off.Tx(request);
  off.Failed(1);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/trace.log"));
}

}  // namespace
