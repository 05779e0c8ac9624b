// The host on a POSIX system: terminfo for the screen, the Linux console's
// tone or the terminal bell for the speaker, a monotonic clock, and
// FIONREAD for waiting keys.
#include <fcntl.h>
#ifdef __linux__
#include <linux/kd.h>
#endif
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include <curses.h>
#include <term.h>

#include "dialog/host.h"
#include "dialog/host_parts.h"

namespace dialog {
namespace {

// The user's terminal modes while keys are watched; read by the signal
// handlers, so plain static data.
struct termios saved_modes;
volatile sig_atomic_t modes_changed = 0;

// The handshake between the signal handlers, which give the user's modes
// back before the process stops or ends, and the watcher thread, which sets
// the watching modes again whenever it finds the program in the foreground
// without them.  A handler raises `leaving` and then waits while the watcher
// is `busy`; the watcher raises `busy` and then looks at `leaving`.  So the
// watcher never sets its modes after a handler has given the user's back.
std::atomic<bool> leaving{false};
std::atomic<bool> busy{false};
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int kModeSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

bool key_pending() {
  int n = 0;
  return ::ioctl(0, FIONREAD, &n) == 0 && n > 0;
}

bool in_foreground() { return ::tcgetpgrp(0) == ::getpgrp(); }

void set_watch_modes() {
  struct termios modes = saved_modes;
  modes.c_lflag &= ~(ICANON | ECHO);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  // TCSANOW, not TCSAFLUSH: a key typed ahead must stay to be seen.
  ::tcsetattr(0, TCSANOW, &modes);
}

// Called by the watcher at every look at the keyboard: a program continued
// in the background and brought to the foreground later ('bg', then 'fg')
// gets no signal when it comes back, and finds the shell's modes.
void keep_watch_modes() {
  busy.store(true);
  if (modes_changed && !leaving.load() && in_foreground()) {
    struct termios now;
    if (::tcgetattr(0, &now) == 0 && (now.c_lflag & (ICANON | ECHO))) set_watch_modes();
  }
  busy.store(false);
}

void give_modes_back() {
  if (modes_changed) ::tcsetattr(0, TCSANOW, &saved_modes);
}

// Keeps the watcher from setting its modes from now on, and waits for a
// look it may be in the middle of.
void leave_watch_modes() {
  leaving.store(true);
  while (busy.load()) {
  }
}

// Ends the process by the same signal, with the user's modes back.
void on_end_signal(int sig) {
  leave_watch_modes();
  give_modes_back();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// Stops with the user's modes back; on continuing in the foreground, the
// watching modes are set again at once, and on continuing in the background
// by the watcher once the program is in the foreground again.
void on_stop_signal(int) {
  const int saved_errno = errno;
  leave_watch_modes();
  give_modes_back();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);  // stops here until SIGCONT
  ::sigprocmask(SIG_BLOCK, &tstp, nullptr);
  struct sigaction sa = {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGTSTP, &sa, nullptr);
  if (modes_changed && in_foreground()) set_watch_modes();
  leaving.store(false);
  errno = saved_errno;
}

class PosixHost final : public Host {
 public:
  void outp(std::uint16_t port, std::uint8_t value) override {
    switch (ports_.write(port, value)) {
      case SpeakerPorts::Change::kOn: tone_on(); break;
      case SpeakerPorts::Change::kOff: tone_off(); break;
      case SpeakerPorts::Change::kNone: break;
    }
  }

  std::uint8_t inp(std::uint16_t port) override { return ports_.read(port); }

  std::int32_t millis() override { return clock_.millis(); }

  void pause(std::int32_t ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }

  void screen(int text_colour, int background) override {
    if (!::isatty(1)) return;
    int err = 0;
    // With an error return, a missing or unknown TERM is reported here
    // instead of ending the program.
    if (::setupterm(nullptr, 1, &err) != OK) return;
    const int colours = ::tigetnum("colors");
    char* setaf = ::tigetstr("setaf");
    char* setab = ::tigetstr("setab");
    char* clear = ::tigetstr("clear");
    char* bold = ::tigetstr("bold");
    auto usable = [](char* cap) { return cap != nullptr && cap != reinterpret_cast<char*>(-1); };
    if (colours >= 8 && usable(setaf) && usable(setab) && usable(clear)) {
      const int fg = terminal_colour(text_colour);
      const int bg = terminal_colour(background);
      if (colours >= 16) {
        ::putp(::tiparm(setab, bg));
        ::putp(::tiparm(setaf, fg));
      } else {
        // Eight colours: the bright half of the palette is the bold one.
        ::putp(::tiparm(setab, bg & 7));
        if ((fg & 8) && usable(bold)) ::putp(bold);
        ::putp(::tiparm(setaf, fg & 7));
      }
      ::putp(clear);
    }
    ::del_curterm(cur_term);
    cur_term = nullptr;
  }

  void watch_keys(std::atomic<bool>* flag) override {
    unwatch_keys();
    if (::isatty(0) && ::tcgetattr(0, &saved_modes) == 0) {
      modes_changed = 1;
      struct sigaction sa = {};
      sigemptyset(&sa.sa_mask);
      sa.sa_handler = on_end_signal;
      for (int sig : kModeSignals) ::sigaction(sig, &sa, &old_actions_[index(sig)]);
      sa.sa_handler = on_stop_signal;
      ::sigaction(SIGTSTP, &sa, &old_tstp_);
      set_watch_modes();
    }
    flag->store(key_pending(), std::memory_order_relaxed);
    // The watcher takes none of the signals whose handlers wait for it: they
    // run on another thread while it finishes its look.
    sigset_t block, before;
    sigemptyset(&block);
    for (int sig : kModeSignals) sigaddset(&block, sig);
    sigaddset(&block, SIGTSTP);
    ::pthread_sigmask(SIG_BLOCK, &block, &before);
    watcher_.start([flag] {
      keep_watch_modes();
      // In the background, what is typed is the shell's ('fg' included).
      if (key_pending() && (!modes_changed || in_foreground())) flag->store(true, std::memory_order_relaxed);
    });
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

  void unwatch_keys() override {
    watcher_.stop();
    if (modes_changed) {
      give_modes_back();
      modes_changed = 0;
      for (int sig : kModeSignals) ::sigaction(sig, &old_actions_[index(sig)], nullptr);
      ::sigaction(SIGTSTP, &old_tstp_, nullptr);
    }
  }

 private:
  static int index(int sig) {
    for (int i = 0; i < 4; ++i)
      if (kModeSignals[i] == sig) return i;
    return 0;
  }

  void tone_on() {
    console_tone_ = false;
    if (!::isatty(1)) return;  // redirected output gets the dialogue only
    // The Linux console sounds the timer divisor itself; elsewhere the
    // terminal's bell stands for the tone, in its place among the messages.
#ifdef __linux__
    if (::ioctl(1, KIOCSOUND, static_cast<unsigned long>(ports_.divisor())) == 0) {
      console_tone_ = true;
      return;
    }
#endif
    std::fflush(stdout);
    const char bel = '\a';
    ssize_t ignored = ::write(1, &bel, 1);
    (void)ignored;
  }

  void tone_off() {
#ifdef __linux__
    if (console_tone_) ::ioctl(1, KIOCSOUND, 0UL);
#endif
    console_tone_ = false;
  }

  SpeakerPorts ports_;
  ProgramClock clock_;
  bool console_tone_ = false;
  KeyWatcher watcher_;
  struct sigaction old_actions_[4] = {};
  struct sigaction old_tstp_ = {};
};

}  // namespace

Host& system_host() {
  // Never destroyed: the orderly end may run from anywhere, and the host
  // must still be there to give the terminal back.
  static PosixHost* h = new PosixHost;
  return *h;
}

}  // namespace dialog
