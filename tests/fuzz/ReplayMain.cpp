// Without libFuzzer (GCC builds): runs the target on every file of the
// directories and files given, as ctest does with the checked-in corpus.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void RunFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  int runs = 0;
  // The target gets an empty input first, with a null pointer and size 0, as libFuzzer does before
  // its corpus. This run stays out of the count.
  LLVMFuzzerTestOneInput(nullptr, 0);
  for (int i = 1; i < argc; ++i) {
    const fs::path arg = argv[i];
    if (!fs::exists(arg)) {
      std::fprintf(stderr, "no such corpus: %s\n", argv[i]);
      return 2;
    }
    std::vector<fs::path> files;
    if (fs::is_directory(arg)) {
      for (const auto& entry : fs::directory_iterator(arg)) {
        // Subdirectories are skipped, not searched: a corpus must lie directly in the directory
        // given.
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else {
      files.push_back(arg);
    }
    for (const fs::path& file : files) {
      RunFile(file);
      ++runs;
    }
  }
  std::printf("%d inputs replayed, every property held\n", runs);
  // A violated property aborts inside the target, so reaching this line means each run passed.
  // With no file replayed the exit code is 2, so an empty corpus directory cannot pass as success.
  return runs > 0 ? 0 : 2;
}
