#include "tests/support/FakeDriver.h"

#include <algorithm>

namespace fake {

int State::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

State& Driver() {
  static State state;
  return state;
}

void Reset() { Driver() = State{}; }

std::string FullDirectory() { return QR360_FAKES_DIR "/full"; }
std::string PartialDirectory() { return QR360_FAKES_DIR "/partial"; }

}  // namespace fake
