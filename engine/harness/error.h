#pragma once

#include <string>
#include <variant>

namespace engine::harness {

enum class ErrorKind {
  BadOption,        // unknown command-line option or a bad value
  BadScript,        // unreadable script file or a bad line in it
  TraceUnwritable,  // the trace file cannot be created or written
  BadRecording,     // a recording to replay that cannot be read
  RecordingUnwritable,
};

// A bad input of a run. The message is one line, fit for the screen and the log as it stands.
struct Error {
  ErrorKind kind;
  std::string message;
};

// Exit codes follow sysexits.h, so the scripts around a run can tell the faults apart.
constexpr int exitCode(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::BadOption: return 64;        // EX_USAGE
    case ErrorKind::BadScript: return 65;        // EX_DATAERR
    case ErrorKind::TraceUnwritable: return 73;  // EX_CANTCREAT
    case ErrorKind::BadRecording: return 65;
    case ErrorKind::RecordingUnwritable: return 73;
  }
  return 1;
}

// Either the value or the reason there is none.
template <class T>
using Result = std::variant<T, Error>;

}  // namespace engine::harness
