// Test helpers: standard output captured to a text, file descriptor 0 fed
// from a file.  Plain descriptors and scratch files only, so that the tests
// build and run on every host (Windows included).
#ifndef DIALOG_TESTING_H_
#define DIALOG_TESTING_H_

#include <unistd.h>  // dup, dup2, read, close (io.h on Windows)

#include <atomic>
#include <cstdio>
#include <string>

namespace dialog::testing {

// A file to write and read back, in the current directory under a name of
// this process's own, removed when it goes.  (std::tmpfile() is no help on
// Windows: its files go where a test may not write.)
class ScratchFile {
 public:
  ScratchFile() {
    static std::atomic<int> count{0};
    path_ = "scratch-" + std::to_string(::getpid()) + "-" + std::to_string(count++) + ".tmp";
    file_ = std::fopen(path_.c_str(), "w+b");
  }
  ~ScratchFile() {
    if (file_) std::fclose(file_);
    std::remove(path_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  std::FILE* get() const { return file_; }

 private:
  std::string path_;
  std::FILE* file_;
};

// Captures everything written to standard output while it lives.
class CaptureStdout {
 public:
  CaptureStdout() {
    std::fflush(stdout);
    saved_ = ::dup(1);
    ::dup2(::fileno(file_), 1);
  }
  ~CaptureStdout() { restore(); }
  // Everything written so far; ends the capture.
  std::string text() {
    restore();
    std::string out;
    std::rewind(file_);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, file_)) > 0;) out.append(buf, n);
    return out;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    ::dup2(saved_, 1);
    ::close(saved_);
    saved_ = -1;
  }
  ScratchFile scratch_;
  std::FILE* file_ = scratch_.get();
  int saved_;
};

// Makes file descriptor 0 a file holding `input` (then end of input) while
// it lives.  rest() reads what is still unread.
class FeedStdin {
 public:
  explicit FeedStdin(const std::string& input) {
    saved_ = ::dup(0);
    std::fwrite(input.data(), 1, input.size(), file_);
    std::fflush(file_);
    std::rewind(file_);
    ::dup2(::fileno(file_), 0);
  }
  ~FeedStdin() {
    ::dup2(saved_, 0);
    ::close(saved_);
  }
  std::string rest() {
    std::string out;
    char buf[256];
    for (int n; (n = static_cast<int>(::read(0, buf, sizeof buf))) > 0;)
      out.append(buf, static_cast<std::size_t>(n));
    return out;
  }

 private:
  ScratchFile scratch_;
  std::FILE* file_ = scratch_.get();
  int saved_;
};

}  // namespace dialog::testing

#endif  // DIALOG_TESTING_H_
