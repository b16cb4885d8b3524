/*
 * Builds trace records from a connection's events and appends them to one file per library.
 * Library() settles that file and the library's name once, and LibraryTraceFile hands out the
 * pointer, null when tracing is off. Events reach the file through Write, which adds time, process
 * and handle before the line is formatted. Write uses file_ unchecked, so its callers test On()
 * first.
 */
#include "driverlibs/core/Trace.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>

#include "driverlibs/core/DeviceLookup.h"
#include "driverlibs/core/StatusTexts.h"

namespace zdrv {
namespace {

// "ZCOM380" for .../ZCOM380.so.
std::string LibraryName() {
  std::string name = LibraryFile();
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  name = name.substr(name.rfind('/') + 1);
  return name.substr(0, name.find('.'));
}

struct LibraryTrace {
  std::string library = LibraryName();
  std::unique_ptr<trace::TraceFile> file;
};

LibraryTrace& Library() {
  // Looked up once, when the library opens its first connection: the
  // environment first, then drivers.ini, whose relative path is taken from
  // its own folder.
  static LibraryTrace t = [] {
    LibraryTrace lt;
    std::string path;
    // An empty variable counts as unset and leaves the choice to drivers.ini.
    if (const char* env = std::getenv("QR360_TRACE"); env != nullptr && *env != '\0') {
      path = env;
    } else if (auto ini = DriversIniValue("trace", "file"); ini && !ini->empty()) {
      const std::string iniPath = DriversIniPath();
      const std::string iniFolder = iniPath.substr(0, iniPath.rfind('/'));
      path = ini->front() == '/' ? *ini : iniFolder + "/" + *ini;
    }
    if (!path.empty()) lt.file = std::make_unique<trace::TraceFile>(path);
    return lt;
  }();
  return t;
}

}  // namespace

trace::TraceFile* LibraryTraceFile() {
  // The static LibraryTrace keeps ownership, so callers must not delete the pointer.
  return Library().file.get();
}

trace::Verdict ForeignVerdict(const zframe::Frame& frame, const zframe::Frame& request) {
  // The checks run from echo to address to command, so a frame that differs in several of them
  // gets the first verdict that fits.
  if (frame == request) return trace::Verdict::Echo;
  if (frame[0] != request[0]) return trace::Verdict::OtherAddress;
  if (frame[1] != request[1]) return trace::Verdict::OtherCommand;
  return trace::Verdict::OtherTag;
}

void TraceTap::Config(int32_t baud, int32_t timing, int32_t mode, int64_t windowMicros) const {
  if (!On()) return;
  Write(trace::Event::Config, {}, nullptr, 0,
        {{"baud", std::to_string(baud)},
         {"timing", std::to_string(timing)},
         {"mode", std::to_string(mode)},
         {"window-us", std::to_string(windowMicros)}});
}

void TraceTap::Dropped(const zframe::Frame& request, const std::vector<uint8_t>& bytes) const {
  if (!On()) return;
  size_t noiseFrom = 0;
  // A damaged frame needs a full frame's length, so a shorter tail stays noise. With ten-byte
  // frames, 13 bytes whose address and command match at index 2 give two bytes of noise, one
  // bad-crc frame and one more byte of noise.
  for (size_t i = 0; i + zframe::kFrameSize <= bytes.size();) {
    if (bytes[i] != request[0] || bytes[i + 1] != request[1]) {
      ++i;
      continue;
    }
    Noise(bytes.data() + noiseFrom, i - noiseFrom);
    zframe::Frame damaged{};
    std::copy(bytes.begin() + static_cast<ptrdiff_t>(i),
              bytes.begin() + static_cast<ptrdiff_t>(i + zframe::kFrameSize), damaged.begin());
    Rx(trace::Verdict::BadCrc, damaged);
    i += zframe::kFrameSize;
    noiseFrom = i;
  }
  Noise(bytes.data() + noiseFrom, bytes.size() - noiseFrom);
}

void TraceTap::Failed(int32_t status) const {
  if (!On()) return;
  const bool deadline = status == kTimeout || status == kBadCrc || status == kUnexpectedReply;
  Write(deadline ? trace::Event::Timeout : trace::Event::IoError, {}, nullptr, 0,
        {{"status", std::to_string(status)}});
}

void TraceTap::Write(trace::Event event, const std::string& word, const uint8_t* data, size_t size,
                     const TraceFields& fields) const {
  trace::Record r;
  trace::LocalNow(r.utcMicros, r.utcOffsetSeconds);
  r.library = Library().library;
  r.pid = getpid();
  r.handle = handle_;
  r.event = event;
  r.word = word;
  // Events without bytes pass a null pointer and size 0, which must not reach assign.
  if (size > 0) r.bytes.assign(data, data + size);
  r.fields = fields;
  file_->Append(trace::FormatLine(r));
}

}  // namespace zdrv
