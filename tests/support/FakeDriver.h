// Control of the fake driver libraries built for the tests: what each entry
// returns and what it was called with. The fake libraries and the tests share
// this one state through the support library.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qr360sim {
class Module;
}

namespace fake {

using SendHandler = std::function<int32_t(const int32_t* request, int32_t* reply, int32_t& extra,
                                          int32_t& moduleStatus)>;

// One call of an entry: its role ("Init", "Send", ...) and a status: the one
// Init, SetConfig or Done returned, the one a Send gave the program (the
// driver's result, or the module status when that result is 0), or the one
// Error was asked about.
struct Call {
  std::string role;
  int32_t status = 0;
  bool operator==(const std::string& r) const { return role == r; }
};

struct State {
  std::vector<Call> calls;  // in call order

  int32_t initResult = 0;
  int32_t initHandle = 0x5A5A;
  int32_t initValue = -1;               // value argument of the kinds 0 and 1
  std::array<int32_t, 16> initBlock{};  // block of the LAN kind
  std::string initIpText;               // IP text read through the block during the call

  int32_t setConfigResult = 0;
  std::function<int32_t(int32_t mode)> setConfigResultOfMode;  // over setConfigResult when set
  std::array<int32_t, 4> setConfigArgs{};

  // Scripted Send, used when no handler is set.
  int32_t sendResult = 0;
  int32_t sendExtra = 0;
  int32_t sendModuleStatus = 0;
  std::array<int32_t, 4> sendReply{};
  SendHandler sendHandler;
  std::vector<std::array<int32_t, 8>> requests;  // elements 0..7 of every request

  int32_t doneResult = 0;
  int32_t doneHandleIn = 0;
  int32_t doneHandleOut = 0;  // left in the handle by Done
  std::function<void()> onDone;

  // Error writes this prefix and the code, starting in buffer element 0.
  std::string errorPrefix = "chyba ovladače ";

  int Count(const std::string& call) const;
};

State& Driver();
void Reset();

// The calls as "Init 0, Error 0, Send 24, Error 24, Done 0".
std::string Trace();
// The same calls with the Error calls as the driver contract has them: one
// Error with its status right after every Init, SetConfig and Send whose
// status is below 100, and none elsewhere.
std::string TraceWithOneErrorPerStatus();

// Directory of the fake libraries with all seven entries, and of the library
// set in which ZKD380.so lacks its GetConfig entry.
std::string FullDirectory();
std::string PartialDirectory();

// Lets the fake Send talk to a module model in this process: requests go to
// the model and its replies come back; a request it does not answer times out.
void AttachModule(qr360sim::Module& module);

}  // namespace fake
