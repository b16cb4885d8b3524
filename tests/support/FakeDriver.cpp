/*
 * Holds the one state through which tests script the fake driver entries and read back what was
 * called, and turns its call log into text. A test clears the state with Reset, sets results or a
 * handler, runs the code under test and can then compare Trace with TraceWithOneErrorPerStatus.
 * AttachModule puts a module model's answers in place of the scripted Send results.
 */
#include "tests/support/FakeDriver.h"

#include <algorithm>

#include "simulator/Module.h"

namespace fake {

int State::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

State& Driver() {
  static State state;
  return state;
}

void Reset() {
  Driver() = State{};
}

namespace {

std::string Join(const std::vector<Call>& calls) {
  std::string out;
  for (const Call& c : calls) {
    if (!out.empty()) out += ", ";
    out += c.role + " " + std::to_string(c.status);
  }
  return out;
}

}  // namespace

std::string Trace() {
  return Join(Driver().calls);
}

std::string TraceWithOneErrorPerStatus() {
  std::vector<Call> expected;
  for (const Call& c : Driver().calls) {
    if (c.role == "Error") continue;
    expected.push_back(c);
    const bool asks = c.role == "Init" || c.role == "SetConfig" || c.role == "Send";
    // The cast leaves negative statuses out: -3 becomes 4294967293, so no Error is expected after
    // it, while 0 to 99 get one.
    if (asks && static_cast<uint32_t>(c.status) < 100) expected.push_back({"Error", c.status});
  }
  return Join(expected);
}

std::string FullDirectory() {
  return QR360_FAKES_DIR "/full";
}
std::string PartialDirectory() {
  return QR360_FAKES_DIR "/partial";
}

// The handler keeps a reference, so the module must live until the handler is replaced or Reset.
void AttachModule(qr360sim::Module& module) {
  Driver().sendHandler = [&module](const int32_t* rq, int32_t* reply, int32_t& extra,
                                   int32_t& moduleStatus) -> int32_t {
    qr360sim::Request request{};
    request.address = static_cast<uint8_t>(rq[0]);
    request.command = static_cast<uint8_t>(rq[1]);
    request.sub = static_cast<uint8_t>(rq[2]);
    for (int i = 0; i < 5; ++i) request.p[i] = static_cast<uint8_t>(rq[3 + i]);
    const auto answer = module.Handle(request);
    if (!answer) return 1;  // the module does not answer: timeout
    moduleStatus = answer->status;
    extra = answer->extra;
    for (int i = 0; i < 4; ++i) reply[i] = answer->r[i];
    return 0;
  };
}

}  // namespace fake
