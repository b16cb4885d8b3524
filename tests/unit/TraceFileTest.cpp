// The trace file: whole lines from several writers, the rename at the size
// limit (also by several processes at once), and a file that cannot be
// written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DeviceNode.h"
#include "tests/support/TempDirectory.h"
#include "trace/TraceFile.h"
#include "trace/TraceReader.h"

namespace {

namespace fs = std::filesystem;

class TraceFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  static std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // What f writes on standard error.
  std::string StandardError(const std::function<void()>& f) {
    const std::string errPath = dir_ + "/stderr";
    const int saved = dup(STDERR_FILENO);
    FILE* capture = std::fopen(errPath.c_str(), "w");
    EXPECT_NE(capture, nullptr);
    fflush(stderr);
    dup2(fileno(capture), STDERR_FILENO);
    f();
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(capture);
    const std::string text = Read(errPath);
    fs::remove(errPath);
    return text;
  }
  std::string Warning(const std::string& path, const std::string& reason) {
    return "Záznam provozu sběrnice nelze zapsat do souboru " + path + ": " + reason +
           ". Spojení s modulem pracuje dál bez záznamu.\n";
  }

  TempDirectory tmp_;
  const std::string dir_ = tmp_.Path();
  const std::string path_ = dir_ + "/trace.log";
};

TEST_F(TraceFileTest, AtTheLimitTheFileBecomesFileDot1AndANewOneStarts) {
  trace::TraceFile file(path_, 100);
  const auto line = [](int n) { return "line " + std::to_string(n) + std::string(22, '.') + "\n"; };
  for (int n = 1; n <= 9; ++n) ASSERT_TRUE(file.Append(line(n)));  // 29 bytes each
  // Lines 1-4 reached 116 bytes: renamed; 5-8 likewise, replacing the older .1.
  EXPECT_EQ(Read(path_ + ".1"), line(5) + line(6) + line(7) + line(8));
  EXPECT_EQ(Read(path_), line(9));

  // A second writer on the same file appends after the first one's lines.
  trace::TraceFile other(path_, 100);
  ASSERT_TRUE(other.Append(line(10)));
  ASSERT_TRUE(file.Append(line(11)));
  EXPECT_EQ(Read(path_), line(9) + line(10) + line(11));

  // The first writer renames the full file; the second, still on it, adds a
  // line there, finds the name taken by the new file and only reopens it.
  ASSERT_TRUE(file.Append(line(12)));
  EXPECT_EQ(Read(path_), "");
  ASSERT_TRUE(other.Append(line(13)));
  ASSERT_TRUE(other.Append(line(14)));
  ASSERT_TRUE(file.Append(line(15)));
  EXPECT_EQ(Read(path_ + ".1"), line(9) + line(10) + line(11) + line(12) + line(13));
  EXPECT_EQ(Read(path_), line(14) + line(15));
}

TEST_F(TraceFileTest, ALineThatBringsTheFileExactlyToTheLimitRotatesIt) {
  trace::TraceFile file(path_, 100);
  const std::string line = std::string(24, 'x') + "\n";  // 25 bytes: four make 100
  for (int n = 0; n < 4; ++n) ASSERT_TRUE(file.Append(line));
  EXPECT_EQ(fs::file_size(path_ + ".1"), 100u);
  EXPECT_EQ(fs::file_size(path_), 0u);
}

// Only a regular file with one name takes the trace: a link planted under
// the name, a FIFO (with or without a reader), a device, a hard-linked file
// are left as they are, with one warning, and no call waits.
TEST_F(TraceFileTest, ANameThatIsNotARegularFileOfItsOwnGetsNoTraceAndOneWarning) {
  const std::string victim = dir_ + "/victim";
  std::ofstream(victim) << "root's file\n";
  const std::string link = dir_ + "/link.trace", fifo = dir_ + "/fifo.trace",
                    linked = dir_ + "/linked.trace", device = DeviceNodeIn(dir_);
  ASSERT_FALSE(device.empty());
  fs::create_symlink(victim, link);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(linked) << "";
  fs::create_hard_link(linked, dir_ + "/other-name");
  const struct {
    std::string path, reason;
  } cases[] = {
      {link, "je to symbolický odkaz"},
      {fifo, "není to obyčejný soubor"},  // no reader
      {device, "není to obyčejný soubor"},
      {linked, "soubor má více pevných odkazů"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    trace::TraceFile file(c.path);
    bool first = true, second = true;
    EXPECT_EQ(StandardError([&] {
                first = file.Append("a\n");
                second = file.Append("b\n");
              }),
              Warning(c.path, c.reason));
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
  }
  EXPECT_EQ(Read(victim), "root's file\n");
  EXPECT_EQ(Read(linked), "");

  // A FIFO with a reader: opened, found to be a FIFO, never written to.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  trace::TraceFile file(fifo);
  StandardError([&] { EXPECT_FALSE(file.Append("c\n")); });
  char byte = 0;
  EXPECT_LE(read(reader, &byte, 1), 0);
  close(reader);
}

// At the limit the full file is renamed over FILE.1 only where FILE.1 is a
// regular file or missing; otherwise the trace stops there, with one warning.
TEST_F(TraceFileTest, ANonRegularOlderGenerationIsNeverReplaced) {
  const std::string victim = dir_ + "/victim";
  std::ofstream(victim) << "root's file\n";
  for (const bool asFifo : {false, true}) {
    SCOPED_TRACE(asFifo ? "FIFO" : "link");
    fs::remove(path_);
    fs::remove(path_ + ".1");
    if (asFifo) {
      ASSERT_EQ(mkfifo((path_ + ".1").c_str(), 0600), 0);
    } else {
      fs::create_symlink(victim, path_ + ".1");
    }
    trace::TraceFile file(path_, 10);
    std::string err = StandardError([&] {
      EXPECT_TRUE(file.Append("0123456789\n"));  // reaches the limit
      EXPECT_FALSE(file.Append("more\n"));
    });
    EXPECT_EQ(err, Warning(path_,
                           "starší část záznamu (.1) není obyčejný soubor, nelze ji "
                           "nahradit"));
    EXPECT_EQ(Read(path_), "0123456789\n");
    EXPECT_EQ(fs::is_fifo(path_ + ".1"), asFifo);
    EXPECT_EQ(fs::is_symlink(path_ + ".1"), !asFifo);
  }
  EXPECT_EQ(Read(victim), "root's file\n");
}

TEST_F(TraceFileTest, ProcessesRotatingAtOnceLeaveWholeLinesAndFullGenerations) {
  constexpr int kWriters = 4, kLines = 3000;
  constexpr int64_t kLimit = 16 * 1024;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      trace::TraceFile file(path_, kLimit);
      for (int n = 0; n < kLines; ++n) {
        file.Append("writer " + std::to_string(w) + " line " + std::to_string(n) + " " +
                    std::string(static_cast<size_t>(n % 40), 'x') + " end\n");
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::map<int, int> lastLine;  // per writer, over .1 and then the file
  for (const std::string& path : {path_ + ".1", path_}) {
    const std::string text = Read(path);
    if (!text.empty()) {
      EXPECT_EQ(text.back(), '\n') << path;
    }
    for (const std::string& line : Lines(path)) {
      int w = -1, n = -1;
      char tail[64] = {};
      ASSERT_EQ(std::sscanf(line.c_str(), "writer %d line %d %63s", &w, &n, tail), 3) << line;
      const std::string expected = "writer " + std::to_string(w) + " line " + std::to_string(n) +
                                   " " + std::string(static_cast<size_t>(n % 40), 'x') + " end";
      ASSERT_EQ(line, expected) << "a line cut or mixed with another";
      // Each writer's lines keep their order across the two generations.
      ASSERT_GT(n, lastLine.count(w) ? lastLine[w] : -1) << line;
      lastLine[w] = n;
    }
  }
  // Only a file that has reached the limit is renamed: a second rename of a
  // new, short file over the full generation would lose it.
  EXPECT_GE(fs::file_size(path_ + ".1"), static_cast<uintmax_t>(kLimit));
  EXPECT_LT(fs::file_size(path_), static_cast<uintmax_t>(kLimit + kWriters * 100));
}

TEST_F(TraceFileTest, AFileThatCannotBeWrittenIsReportedOnceOnStandardError) {
  trace::TraceFile missingFolder(dir_ + "/no/such/folder/trace.log");
  trace::TraceFile aFolder(dir_);
  bool first = true, second = true, third = true;
  const std::string err = StandardError([&] {
    first = missingFolder.Append("a\n");
    second = missingFolder.Append("b\n");
    third = aFolder.Append("c\n");
  });
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_FALSE(third);
  EXPECT_EQ(err, Warning(dir_ + "/no/such/folder/trace.log", "složka neexistuje") +
                     Warning(dir_, "je to složka"));

  // The folder appears: the next line is written.
  fs::create_directories(dir_ + "/no/such/folder");
  EXPECT_TRUE(missingFolder.Append("d\n"));
  EXPECT_EQ(Read(dir_ + "/no/such/folder/trace.log"), "d\n");
}

TEST_F(TraceFileTest, TheReaderTakesWholeLinesAsTheFileGrowsIsRenamedAndIsCut) {
  const auto append = [&](const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::app) << text;
  };
  append(path_, "a\nb");
  trace::TraceReader reader(path_);
  ASSERT_EQ(reader.Open(), trace::TraceReader::Opened::kOk);
  EXPECT_EQ(reader.ReadLines(), (std::vector<std::string>{"a"}));  // b is still being written
  EXPECT_TRUE(reader.ReadLines().empty());
  append(path_, "c\nd\n");
  EXPECT_EQ(reader.ReadLines(), (std::vector<std::string>{"bc", "d"}));

  // The writers rename the file and start a new one: the old one's last line
  // first, then the new file from its start.
  append(path_, "e\n");
  fs::rename(path_, path_ + ".1");
  append(path_ + ".1", "f\n");
  append(path_, "g\n");
  EXPECT_EQ(reader.ReadLines(), (std::vector<std::string>{"e", "f", "g"}));

  // Cut and written again, shorter than what was read: read from its start.
  append(path_, "a longer line\n");
  EXPECT_EQ(reader.ReadLines(), (std::vector<std::string>{"a longer line"}));
  fs::resize_file(path_, 0);
  append(path_, "h\n");
  EXPECT_EQ(reader.ReadLines(), (std::vector<std::string>{"h"}));

  trace::TraceReader missing(dir_ + "/none");
  EXPECT_EQ(missing.Open(), trace::TraceReader::Opened::kCannotOpen);
}

// A line longer than the limit is skipped whole, also while it still grows,
// and counted; the reader keeps no more of it than the limit.
TEST_F(TraceFileTest, TheReaderSkipsALineBeyondTheLimit) {
  const std::string huge(trace::kMostLineBytes + 1, 'x');
  std::ofstream(path_) << "a\n" << huge << "\nb\n" << huge << huge;
  trace::TraceReader reader(path_);
  ASSERT_EQ(reader.Open(), trace::TraceReader::Opened::kOk);
  EXPECT_EQ(reader.ReadLines(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(reader.Overlong(), 1u);
  std::ofstream(path_, std::ios::app) << "tail\nc\n";
  EXPECT_EQ(reader.ReadLines(), (std::vector<std::string>{"c"}));
  EXPECT_EQ(reader.Overlong(), 2u);

  // A FIFO is read only when followed, and never waits for a writer.
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(trace::TraceReader(fifo).Open(), trace::TraceReader::Opened::kNotRegular);
  trace::TraceReader followed(fifo);
  ASSERT_EQ(followed.Open(true), trace::TraceReader::Opened::kOk);
  EXPECT_TRUE(followed.ReadLines().empty());
}

}  // namespace
