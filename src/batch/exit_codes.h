#pragma once
// quarnel-batch's exit codes, what they mean, and which error ends a run
// with which.
#include <signal.h>

#include <array>
#include <exception>
#include <string>
#include <string_view>

namespace quarnel::batch {

constexpr int ExitDone = 0;
constexpr int ExitWriteFailed = 1;
constexpr int ExitBadInput = 2;    // bad options, or a text that does not convert
constexpr int ExitArithmetic = 3;  // an arithmetic error in the run
constexpr int ExitNoMemory = 4;    // the lattice does not fit in memory
// Plus the number of the signal that stopped the run.
constexpr int ExitSignalled = 128;
// Standard output's reader went away, as SIGPIPE would end a program.
constexpr int ExitReaderGone = ExitSignalled + SIGPIPE;

struct TExitCodeInfo {
  int Code;
  std::string_view Meaning;
};

inline constexpr std::array<TExitCodeInfo, 5> ExitCodes{{
    {ExitDone, "done"},
    {ExitWriteFailed, "an output could not be written"},
    {ExitBadInput, "bad options, a text that does not convert or a state file that cannot be read"},
    {ExitArithmetic, "an arithmetic error in the run"},
    {ExitNoMemory, "the lattice does not fit in memory"},
}};

// The paragraph of the help that lists them, signals included, as one line
// to be wrapped.
std::string ExitCodesText();

// How an error ends a run: its exit code, and the message to show (a
// conversion error as the window's error box words it, after its option).
struct TFailure {
  int ExitStatus;
  std::string Message;
};
TFailure FailureOf(const std::exception& error);
// The line standard error gets: the message after the program's name.
std::string Shown(const TFailure& failure);

}  // namespace quarnel::batch
