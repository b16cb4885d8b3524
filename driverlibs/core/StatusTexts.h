// Status codes of the driver libraries and their Czech texts.
#pragma once

#include <cstdint>
#include <string>

namespace zdrv {

enum Status : int32_t {
  kOk = 0,
  kTimeout = 1,
  kBadCrc = 2,
  kUnexpectedReply = 3,
  kCannotOpen = 4,
  kBadHandle = 5,
  kBadConfig = 6,
  kIoError = 7,
  kBadConverterAddress = 8,
  kBadRequest = 9,
  kNoDriver = 10,
};

// UTF-8 text of a status code 0..99.
std::string StatusText(int32_t code);

}  // namespace zdrv
