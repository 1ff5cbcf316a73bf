#pragma once

// Gives GL tests and benchmarks an X server: with DISPLAY unset it starts Xvfb on a free display
// (Xvfb picks it and reports it through -displayfd) and stops it again when done. Mesa then draws
// in software (llvmpipe).

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace korvalen::testing {

class VirtualDisplay {
 public:
  VirtualDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') {
      available_ = true;
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      reason_ = "pipe failed";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      // A test that dies (Xlib exits on a protocol error) must not leave its server running.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
      }
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      reason_ = "fork failed";
      return;
    }
    std::string number;
    pollfd reader{fds[0], POLLIN, 0};
    while (poll(&reader, 1, 10000) > 0) {
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) {
      reason_ = "Xvfb did not start (is it installed?)";
      stop();
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    available_ = true;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      unsetenv("DISPLAY");
      stop();
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool available() const { return available_; }
  const std::string& reason() const { return reason_; }

 private:
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  bool available_ = false;
  std::string reason_;
  pid_t pid_ = -1;
};

}  // namespace korvalen::testing
