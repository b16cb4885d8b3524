#include "driver/Zxxx380.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <map>

#include "driver/BindingTexts.h"
#include "driver/Cp1250.h"
#include "driver/DriverPlaces.h"
#include "driver/ZDriverApi.h"

namespace {

constexpr const char* kLibraryNames[5] = {"ZCOM380", "ZKD380", "ZKD1380", "ZVH1380", "ZQR1380"};

// The one loaded library and its entries; absent entries are null.
struct Binding {
  void* library = nullptr;
  TZVersionProc version = nullptr;
  void* init = nullptr;  // one of the three Init forms, by kind
  TZSetConfigProc setConfig = nullptr;
  TZGetConfigProc getConfig = nullptr;
  TZSendProc send = nullptr;
  TZDoneProc done = nullptr;
  TZErrorProc error = nullptr;
};

// The texts the Error entry gave after the operations of the bound library,
// by status: every later request for one of them is answered from here, so
// the library is asked once per operation. Kept after a failed Init unloaded
// its library, so that its text can still be shown.
struct AskedTexts {
  uint8_t kind = 0;
  std::map<int32_t, TCharBuffer> byStatus;
};

Binding gBinding;
AskedTexts gAsked;
std::string gDirectory;
std::string gLoadError;  // dlerror()'s text of the last failed load

bool KindHasLibrary(uint8_t kind) {
  return kind <= 4;
}

void Unload() {
  if (gBinding.library != nullptr) dlclose(gBinding.library);
  gBinding = Binding{};
}

std::string ExecutableDirectory() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string full(path, static_cast<size_t>(n));
  const auto slash = full.rfind('/');
  return slash == std::string::npos ? std::string(".") : full.substr(0, slash);
}

template <typename T>
T Lookup(const std::string& name) {
  return reinterpret_cast<T>(dlsym(gBinding.library, name.c_str()));
}

// The driver call contract: after every Init, SetConfig and Send the
// library's Error entry is asked for the text of the status, success
// included, whether or not the caller shows it (a library may, for example,
// clear its last error there). Returns the status.
int32_t AskErrorText(uint8_t kind, int32_t status) {
  if (static_cast<uint32_t>(status) > 99 || !KindHasLibrary(kind) || gBinding.error == nullptr) {
    return status;
  }
  if (gAsked.kind != kind) gAsked = AskedTexts{kind, {}};
  TCharBuffer& text = gAsked.byStatus[status];
  text.fill(0);
  gBinding.error(status, text.data());
  return status;
}

}  // namespace

std::string DriverLibraryFile(uint8_t kind) {
  return KindHasLibrary(kind) ? std::string(kLibraryNames[kind]) + ".so" : std::string();
}

void SetDriverDirectory(const std::string& directory) {
  gDirectory = directory;
}

std::string DriverDirectory() {
  if (!gDirectory.empty()) return gDirectory;
  const std::string own = ExecutableDirectory();
  bool beside = false;
  for (uint8_t k = 0; k <= 4 && !beside; ++k)
    beside = access((own + "/" + DriverLibraryFile(k)).c_str(), F_OK) == 0;
  return places::DriverFolder(own, beside);
}

int32_t DriverInit(uint8_t kind, int32_t& handle, const TInitParams& params) {
  TInitParams block = params;
  // One library at a time: a bound one is unloaded first (its Done was the
  // caller's job; unloading closes whatever it still held).
  Unload();
  gAsked = AskedTexts{};
  gLoadError.clear();
  if (!KindHasLibrary(kind)) return status::kNoDriver;

  // Loaded by full path only, never through the search path or the current directory.
  const std::string path = DriverDirectory() + "/" + DriverLibraryFile(kind);
  gBinding.library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (gBinding.library == nullptr) {
    const char* why = dlerror();
    gLoadError = why != nullptr ? why : path;
    std::fprintf(stderr, "qr360: %s\n", gLoadError.c_str());
    return status::kLoadFailedBase + kind;
  }

  const std::string prefix = std::string(kLibraryNames[kind]) + "_";
  gBinding.version = Lookup<TZVersionProc>(prefix + "Version");
  gBinding.init = Lookup<void*>(prefix + "Init");
  gBinding.setConfig = Lookup<TZSetConfigProc>(prefix + "SetConfig");
  gBinding.getConfig = Lookup<TZGetConfigProc>(prefix + "GetConfig");
  gBinding.send = Lookup<TZSendProc>(prefix + "Send");
  gBinding.done = Lookup<TZDoneProc>(prefix + "Done");
  gBinding.error = Lookup<TZErrorProc>(prefix + "Error");
  if (!gBinding.version || !gBinding.init || !gBinding.setConfig || !gBinding.getConfig ||
      !gBinding.send || !gBinding.done || !gBinding.error) {
    gLoadError = path + ": an entry named " + prefix + "... is missing";
    std::fprintf(stderr, "qr360: %s\n", gLoadError.c_str());
    Unload();
    return status::kBadLibraryBase + kind;
  }

  int32_t result = 0;
  switch (kind) {
    case 0:
    case 1:
      result = reinterpret_cast<TZInitValueProc>(gBinding.init)(&handle, block[0]);
      break;
    case 2:
    case 3:
      result = reinterpret_cast<TZInitPlainProc>(gBinding.init)(&handle);
      break;
    default:
      result = reinterpret_cast<TZInitBlockProc>(gBinding.init)(&handle, block.data());
      break;
  }
  AskErrorText(kind, result);
  // A failed Init leaves no library loaded; its text was taken before the unload.
  if (result != status::kOk) Unload();
  return result;
}

uint8_t FoldStatus(int32_t driverResult, int32_t moduleStatus) {
  const int32_t value = driverResult != 0 ? driverResult : moduleStatus;
  const auto low = static_cast<uint8_t>(value & 0xFF);
  if (value != 0 && low == 0) return static_cast<uint8_t>(status::kUnknownFold);
  return low;
}

std::string DriverLoadError() {
  return gLoadError;
}

int32_t DriverSetConfig(uint8_t kind, int32_t handle, int32_t a, int32_t b, int32_t c) {
  if (!KindHasLibrary(kind) || gBinding.setConfig == nullptr) return status::kNoDriver;
  return AskErrorText(kind, gBinding.setConfig(handle, a, b, c));
}

int32_t DriverSend(uint8_t kind, int32_t handle, int32_t* request, int32_t* reply, int32_t& extra,
                   int32_t& moduleStatus) {
  if (!KindHasLibrary(kind) || gBinding.send == nullptr) return status::kNoDriver;
  const int32_t result = gBinding.send(handle, request, reply, &extra, &moduleStatus);
  // The text asked for is that of the exchange's status, as the caller gets it.
  AskErrorText(kind, FoldStatus(result, moduleStatus));
  return result;
}

int32_t DriverDone(uint8_t kind, int32_t& handle) {
  if (!KindHasLibrary(kind) || gBinding.done == nullptr) return status::kNoDriver;
  const int32_t result = gBinding.done(&handle);
  Unload();
  gAsked = AskedTexts{};
  return result;
}

void DriverErrorText(uint8_t kind, int32_t status, TCharBuffer& buffer) {
  const auto code = static_cast<uint32_t>(status);
  if (code <= 99) {
    const auto asked = gAsked.byStatus.find(status);
    if (gAsked.kind == kind && asked != gAsked.byStatus.end()) {
      buffer = asked->second;
    } else if (KindHasLibrary(kind) && gBinding.error != nullptr) {
      gBinding.error(status, buffer.data());
    }
    return;
  }
  std::string text;
  if (code >= 100 && code <= 104) {
    text = std::string(texts::binding::kLoadFailed) + kLibraryNames[code - 100] + ".DLL";
  } else if (code >= 110 && code <= 114) {
    text = std::string(texts::binding::kBadLibrary) + kLibraryNames[code - 110] + ".DLL";
  } else {
    text = texts::binding::kUnknownCode;
  }
  TextToBuffer(text, buffer);
}

std::string DriverStatusText(uint8_t kind, int32_t status) {
  TCharBuffer buffer{};
  DriverErrorText(kind, status, buffer);
  return BufferToText(buffer);
}

void TextToBuffer(const std::string& text, TCharBuffer& buffer) {
  buffer.fill(0);
  const std::string bytes = cp1250::FromUtf8(text);
  for (size_t i = 1; i <= bytes.size() && i <= 99; ++i) {
    buffer[i] = static_cast<uint8_t>(bytes[i - 1]);
  }
}

std::string BufferToText(const TCharBuffer& buffer) {
  std::string out;
  if (buffer[0] != 0) cp1250::AppendUtf8(out, cp1250::ToUnicode(buffer[0] & 0xFF));
  for (size_t i = 1; i < buffer.size() && buffer[i] != 0; ++i) {
    cp1250::AppendUtf8(out, cp1250::ToUnicode(buffer[i] & 0xFF));
  }
  return out;
}
