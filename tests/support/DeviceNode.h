// A character device for tests of files that must not be written over: a
// node made with mknod in the test's own folder where the test runs as root
// (so that no fault can touch the machine's /dev/null), else /dev/null,
// which an ordinary user cannot replace.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

inline std::string DeviceNodeIn(const std::string& folder) {
  if (geteuid() != 0) return "/dev/null";
  const std::string node = folder + "/null-device";
  if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return {};
  return node;
}
