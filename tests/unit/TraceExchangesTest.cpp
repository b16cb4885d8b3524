// Trace lines made by hand gathered into exchanges, and the statistics and
// reply window advice over them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "trace/TraceExchanges.h"
#include "trace/TraceStats.h"

namespace {

using zframe::Frame;

std::string Hex(const Frame& f) {
  std::string s;
  char b[4];
  for (uint8_t x : f) {
    std::snprintf(b, sizeof b, " %02X", x);
    s += b;
  }
  return s;
}

// A line of process pid, handle 1, at 11:26:<seconds> local time.
std::string L(double seconds, const std::string& rest, int pid = 4242) {
  char time[64];
  std::snprintf(time, sizeof time, "2026-12-14T11:26:%09.6f+01:00", seconds);
  return std::string(time) + " ZCOM380 " + std::to_string(pid) + " 1 " + rest;
}

// Feeds the lines; the exchanges they end, in order.
std::vector<trace::Exchange> Feed(trace::ExchangeAssembler& a,
                                  const std::vector<std::string>& lines) {
  std::vector<trace::Exchange> out;
  for (const std::string& line : lines) {
    const auto r = trace::ParseLine(line);
    EXPECT_TRUE(r.has_value()) << line;
    if (!r) continue;
    if (auto e = a.Feed(*r)) out.push_back(*e);
  }
  return out;
}

Frame Request(uint8_t address, uint8_t command, uint8_t sub, uint8_t p2 = 0) {
  return zframe::Seal({address, command, sub, 0, p2, p2, 0, 0});
}
Frame ReplyTo(const Frame& rq, uint8_t status = 0, uint8_t r0 = 0) {
  return zframe::Seal({rq[0], rq[1], status, zframe::TagOf(rq), r0, 0, 0, 0});
}

TEST(TraceExchanges, EachExchangeWithWhatElseCameDuringIt) {
  const Frame rq1 = Request(5, 0, 0), rq2 = Request(5, 0, 16), rq3 = Request(5, 100, 0);
  const Frame rq4 = Request(5, 102, 0, 31);
  trace::ExchangeAssembler a;
  const auto done =
      Feed(a, {
                  L(4.0, "open serial device=/dev/ttyUSB0"),
                  L(4.0001, "config baud=9600 timing=13 window-us=122833"),
                  // Echo, a stray byte, the reply.
                  L(4.1, "tx" + Hex(rq1)),
                  L(4.1021, "rx echo" + Hex(rq1)),
                  L(4.1233, "noise 5A"),
                  L(4.1235, "rx reply" + Hex(ReplyTo(rq1))),
                  // No reply: the timeout; its reply comes during the next exchange.
                  L(5.0, "tx" + Hex(rq2)),
                  L(5.1228, "rx echo" + Hex(rq2)),
                  L(5.122833, "timeout status=1"),
                  L(5.2, "tx" + Hex(rq3)),
                  L(5.23, "rx other-command" + Hex(ReplyTo(rq2))),
                  L(5.2311, "rx bad-crc 05 64 00 11 22 33 44 55 66 77"),
                  L(5.2315, "rx reply" + Hex(ReplyTo(rq3, 0, 0x32))),
                  // A reply drained before the next request, another process in between.
                  L(6.0, "tx" + Hex(rq4), 777),
                  L(6.05, "drain" + Hex(ReplyTo(rq1)) + " FF"),
                  L(6.06, "tx" + Hex(rq4)),
                  L(6.061, "rx reply" + Hex(ReplyTo(rq4, 0, 0x81)), 777),
                  L(6.062, "rx reply" + Hex(ReplyTo(rq4, 24))),
                  // The device is away: the Send fails before a request goes out.
                  L(7.0, "io-error status=7"),
                  L(8.0, "tx" + Hex(rq1)),
              });
  ASSERT_EQ(done.size(), 6u);

  EXPECT_TRUE(done[0].echo);
  EXPECT_EQ(done[0].noiseBytes, 1u);
  EXPECT_EQ(done[0].status, 0);
  EXPECT_EQ(done[0].roundTripMicros, 23500);
  EXPECT_EQ(done[0].setting, (trace::LinkSetting{false, 9600, 13, 122833}));

  EXPECT_FALSE(done[1].reply.has_value());
  EXPECT_EQ(done[1].status, 1);
  EXPECT_EQ(done[1].roundTripMicros, 122833);

  ASSERT_EQ(done[2].lateReplies.size(), 1u);
  EXPECT_EQ(done[2].lateReplies[0].roundTripMicros, 230000);  // from its own request at 5.0
  EXPECT_FALSE(done[2].lateReplies[0].atMost);
  EXPECT_EQ(done[2].damagedFrames, 1);
  EXPECT_EQ(done[2].foreignFrames, 0);
  EXPECT_EQ((*done[2].reply)[4], 0x32);

  EXPECT_EQ(done[3].pid, 777);
  EXPECT_EQ(done[3].roundTripMicros, 61000);

  EXPECT_EQ(done[4].status, 24);  // answered with the module's failure
  EXPECT_TRUE(done[4].reply.has_value());
  EXPECT_EQ(done[4].drainedBytes, 11u);
  ASSERT_EQ(done[4].lateReplies.size(), 1u);
  EXPECT_TRUE(done[4].lateReplies[0].atMost);
  EXPECT_EQ(done[4].lateReplies[0].roundTripMicros, 1950000);  // 4.1 to the drain at 6.05

  EXPECT_FALSE(done[5].request.has_value());
  EXPECT_EQ(done[5].status, 7);
  EXPECT_EQ(done[5].roundTripMicros, -1);

  const auto open = a.Unfinished();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].request, rq1);
}

TEST(TraceExchanges, ATraceThatBeginsInsideAnExchangeOrAfterItsOpenLine) {
  const Frame rq = Request(9, 200, 0);
  trace::ExchangeAssembler a;
  const auto done = Feed(a, {
                                L(1.0, "rx reply" + Hex(ReplyTo(rq))),  // its tx was rotated away
                                L(1.0, "timeout status=1"),
                                L(2.0, "tx" + Hex(rq)),
                                L(2.1, "rx reply" + Hex(ReplyTo(rq))),
                                L(3.0, "close"),
                                L(3.5, "rx reply" + Hex(ReplyTo(rq))),
                            });
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].roundTripMicros, 100000);
  EXPECT_EQ(done[0].setting.baud, 0);  // no config line
  EXPECT_TRUE(a.Unfinished().empty());
}

TEST(TraceExchanges, ALateReplyBelongsToTheRequestThatGotNoReply) {
  // Polled twice with the same bytes (the same tag): the first times out and
  // is repeated at once, the repeat is answered; the first one's reply comes
  // 400 ms late and is drained before the next poll.
  const Frame poll = Request(5, 0, 0), status = Request(5, 100, 0);
  trace::ExchangeAssembler a;
  const auto done = Feed(a, {
                                L(1.0, "tx" + Hex(poll)),
                                L(1.1228, "timeout status=1"),
                                L(1.123, "tx" + Hex(poll)),
                                L(1.1235, "rx reply" + Hex(ReplyTo(poll))),
                                L(1.124, "tx" + Hex(status)),
                                L(1.1245, "rx reply" + Hex(ReplyTo(status))),
                                L(1.5, "drain" + Hex(ReplyTo(poll))),
                                L(1.5001, "tx" + Hex(poll)),
                                L(1.5005, "rx reply" + Hex(ReplyTo(poll))),
                            });
  ASSERT_EQ(done.size(), 4u);
  ASSERT_EQ(done[3].lateReplies.size(), 1u);
  EXPECT_EQ(done[3].lateReplies[0].roundTripMicros, 500000);  // from 1.0, not from 1.123
}

trace::Exchange Answered(int64_t micros, trace::LinkSetting s) {
  trace::Exchange e;
  e.request = Request(1, 0, 0);
  e.reply = ReplyTo(*e.request);
  e.roundTripMicros = micros;
  e.setting = s;
  return e;
}

TEST(TraceStats, CountsPercentilesAndTheReplyWindowThatWouldHaveDone) {
  const trace::LinkSetting serial{false, 9600, 13, 122833};
  trace::StatsCollector c;
  for (int ms = 1; ms <= 100; ++ms) c.Add(Answered(ms * 1000, serial));
  trace::Exchange timeout;
  timeout.request = Request(1, 0, 0);
  timeout.status = 1;
  timeout.roundTripMicros = 122833;
  timeout.setting = serial;
  timeout.echo = true;
  c.Add(timeout);
  trace::Exchange refused = Answered(2000, serial);
  refused.status = 24;
  refused.noiseBytes = 3;
  c.Add(refused);

  const trace::Stats s = c.Result();
  EXPECT_EQ(s.exchanges, 102u);
  EXPECT_EQ(s.answered, 101u);
  EXPECT_EQ(s.failures, (std::map<int32_t, size_t>{{1, 1}, {24, 1}}));
  ASSERT_TRUE(s.roundTrip.has_value());
  // 101 values: 1..100 ms and 2 ms once more.
  EXPECT_EQ(s.roundTrip->min, 1000);
  EXPECT_EQ(s.roundTrip->median, 50000);
  EXPECT_EQ(s.roundTrip->p95, 95000);
  EXPECT_EQ(s.roundTrip->p99, 99000);
  EXPECT_EQ(s.roundTrip->max, 100000);
  EXPECT_TRUE(s.echoSeen);
  EXPECT_EQ(s.noiseBytes, 3u);

  // 99.9 % of 101 replies is the slowest, 100 ms; with half again 150 ms:
  // 20.833 + 50 + 4 × 20 ms = 150.833 ms; timing 19 would give 146.833 ms.
  ASSERT_EQ(s.windows.size(), 1u);
  EXPECT_EQ(s.windows[0].inUse, serial);
  EXPECT_TRUE(s.windows[0].Exact());
  EXPECT_EQ(s.windows[0].atMost.coveringMicros, 100000);
  EXPECT_EQ(s.windows[0].atMost.timing, 20);
  EXPECT_EQ(s.windows[0].atMost.windowMicros, 150833);
}

TEST(TraceStats, TheAdviceForEachSettingCountsLateRepliesAndHasAFloor) {
  const trace::LinkSetting udp{true, 9600, 13, 20000};
  const trace::LinkSetting fast{false, 115200, 5, 71736};
  trace::StatsCollector c;
  // UDP: 998 quick replies and two late ones that came 60 ms after their request.
  for (int i = 0; i < 998; ++i) c.Add(Answered(900, udp));
  trace::Exchange withLate = Answered(900, udp);
  withLate.lateReplies = {{Frame{}, 60000, false}, {Frame{}, 60000, true}};
  c.Add(withLate);
  // A quick serial line: below the smallest window.
  for (int i = 0; i < 10; ++i) c.Add(Answered(1500, fast));

  const trace::Stats s = c.Result();
  EXPECT_EQ(s.lateReplies, 2u);
  ASSERT_EQ(s.windows.size(), 2u);
  const trace::WindowAdvice& serial = s.windows[0].inUse.udp ? s.windows[1] : s.windows[0];
  const trace::WindowAdvice& lan = s.windows[0].inUse.udp ? s.windows[0] : s.windows[1];
  // 1001 replies: the 999th fastest is a late one, 60 ms; × 1.5 = 90 ms. The
  // drained one may also have come as soon as its 20 ms window had ended:
  // then the 999th fastest is that one, and 30 ms would have done.
  EXPECT_EQ(lan.replies, 1001u);
  EXPECT_FALSE(lan.Exact());
  EXPECT_EQ(lan.atMost.coveringMicros, 60000);
  EXPECT_EQ(lan.atMost.udpTimeoutMs, 90);
  EXPECT_EQ(lan.atMost.windowMicros, 90000);
  EXPECT_EQ(lan.atLeast.coveringMicros, 20000);
  EXPECT_EQ(lan.atLeast.udpTimeoutMs, 30);
  EXPECT_TRUE(serial.Exact());
  EXPECT_EQ(serial.atMost.timing, 1);
  EXPECT_EQ(serial.atMost.windowMicros, 1736 + 50000 + 4000);
}

}  // namespace
