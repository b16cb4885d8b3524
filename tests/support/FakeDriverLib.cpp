// A fake driver library: the seven entries of one library name, doing what
// the test scripted through fake::Driver(). Built once per library name.
#include <cstring>

#include "driver/Cp1250.h"
#include "driver/ZDriverApi.h"
#include "driver/Zxxx380.h"
#include "tests/support/FakeDriver.h"

// Two levels are needed: CAT expands FAKE_PREFIX before CAT2 pastes it, otherwise the word
// FAKE_PREFIX itself would end up in the entry's name.
#define CAT2(a, b) a##_##b
#define CAT(a, b) CAT2(a, b)
#define ENTRY(role) CAT(FAKE_PREFIX, role)

using fake::Driver;

ZDRIVER_EXPORT int32_t ENTRY(Version)(int32_t* version) {
  *version = 100;
  return 0;
}

#if FAKE_KIND <= 1
ZDRIVER_EXPORT int32_t ENTRY(Init)(int32_t* handle, int32_t value) {
  Driver().calls.push_back({"Init", Driver().initResult});
  Driver().initValue = value;
  *handle = Driver().initHandle;
  return Driver().initResult;
}
#elif FAKE_KIND <= 3
ZDRIVER_EXPORT int32_t ENTRY(Init)(int32_t* handle) {
  Driver().calls.push_back({"Init", Driver().initResult});
  *handle = Driver().initHandle;
  return Driver().initResult;
}
#else
ZDRIVER_EXPORT int32_t ENTRY(Init)(int32_t* handle, int32_t* block) {
  Driver().calls.push_back({"Init", Driver().initResult});
  // Copies kInitParamSlots elements, so that constant must not exceed the 16 elements of
  // initBlock.
  std::memcpy(Driver().initBlock.data(), block, sizeof(int32_t) * kInitParamSlots);
  const char* ip = PointerFromBlock(block);
  // The text is copied during the call, so the state does not depend on how long the caller's
  // pointer lives; null becomes an empty text.
  Driver().initIpText = ip != nullptr ? ip : "";
  *handle = Driver().initHandle;
  return Driver().initResult;
}
#endif

ZDRIVER_EXPORT int32_t ENTRY(SetConfig)(int32_t handle, int32_t baud, int32_t timing,
                                        int32_t mode) {
  Driver().calls.push_back({"SetConfig", Driver().setConfigResult});
  Driver().setConfigArgs = {handle, baud, timing, mode};
  if (Driver().setConfigResultOfMode) return Driver().setConfigResultOfMode(mode);
  return Driver().setConfigResult;
}

#ifndef FAKE_OMIT_GETCONFIG
// Answers from the arguments of the last SetConfig, skipping the handle in element 0; after a
// Reset all three are 0 until SetConfig is called. The call is not logged.
ZDRIVER_EXPORT int32_t ENTRY(GetConfig)(int32_t, int32_t* baud, int32_t* timing, int32_t* mode) {
  *baud = Driver().setConfigArgs[1];
  *timing = Driver().setConfigArgs[2];
  *mode = Driver().setConfigArgs[3];
  return 0;
}
#endif

ZDRIVER_EXPORT int32_t ENTRY(Send)(int32_t, int32_t* request, int32_t* reply, int32_t* extra,
                                   int32_t* moduleStatus) {
  auto& d = Driver();
  std::array<int32_t, 8> head{};
  std::memcpy(head.data(), request, sizeof head);
  // Recorded before the handler runs, so the list keeps the request as the program sent it.
  d.requests.push_back(head);
  int32_t result = d.sendResult;
  if (d.sendHandler) {
    result = d.sendHandler(request, reply, *extra, *moduleStatus);
  } else {
    for (int i = 0; i < 4; ++i) reply[i] = d.sendReply[i];
    *extra = d.sendExtra;
    *moduleStatus = d.sendModuleStatus;
  }
  // Logged after the handler, which may set the module status: result 0 with module status 24
  // appears as Send 24.
  d.calls.push_back({"Send", FoldStatus(result, *moduleStatus)});
  return result;
}

ZDRIVER_EXPORT int32_t ENTRY(Done)(int32_t* handle) {
  auto& d = Driver();
  d.calls.push_back({"Done", d.doneResult});
  d.doneHandleIn = *handle;
  if (d.onDone) d.onDone();
  *handle = d.doneHandleOut;
  return d.doneResult;
}

ZDRIVER_EXPORT int32_t ENTRY(Error)(int32_t code, int32_t* buffer) {
  Driver().calls.push_back({"Error", code});
  const std::string text = cp1250::FromUtf8(Driver().errorPrefix + std::to_string(code));
  size_t i = 0;
  // One character goes into each 32-bit element, and the unsigned cast keeps bytes above 127
  // positive. At most 99 are written, so with the closing 0 the buffer needs 100 elements.
  for (; i < text.size() && i < 99; ++i) buffer[i] = static_cast<uint8_t>(text[i]);
  buffer[i] = 0;
  return 0;
}
