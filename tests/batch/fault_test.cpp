// The built quarnel-batch against the faults a careful user meets: outputs
// that cannot be written, runs stopped by a signal or killed, a lattice
// beyond the memory, and every time the old files stay whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "batch/exit_codes.h"
#include "batch/interruption.h"
#include "batch_support.h"

namespace quarnel::batch {
namespace {

using testing::ReadFile;
using testing::ToolTest;

namespace fs = std::filesystem;

// Each output's option, after what it needs besides its file.
const std::vector<std::vector<std::string>> OutputOptions = {
    {"--csv"}, {"--measures"}, {"--dump"}, {"--trace"}, {"--png"}, {"--chart-png"}, {"--summary"},
    {"--every", "1", "--movie"}};
// Every output of StartWithEveryOutput.
const std::vector<std::string> EveryOutput = {"c.csv", "me.csv", "d.txt", "t.txt", "p.png", "chart.png", "s.csv",
                                              "m.gif"};
const std::string OldContents = "the old run's file\n";
// The outputs of FaultTest::SignalledTwice's run but its dump.
const std::vector<std::string> PipedRunOutputs = {"c.csv", "t.txt", "p.png"};

class FaultTest : public ToolTest {
 protected:
  void WriteOld(const std::string& name) const { std::ofstream(Folder / name) << OldContents; }

  // Starts the tool in the scratch folder without waiting for it; the
  // child does beforeExec last (a signal set aside, a descriptor closed).
  pid_t Start(const std::vector<std::string>& args, void (*beforeExec)() = nullptr) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(Folder.c_str()) != 0) _exit(127);
      const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      close(out);
      close(err);
      setenv("LC_ALL", "C", 1);
      if (beforeExec != nullptr) beforeExec();
      std::vector<char*> argv{const_cast<char*>(QUARNEL_BATCH_EXE)};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(QUARNEL_BATCH_EXE, argv.data());
      _exit(127);
    }
    return pid;
  }

  // A run too long to end by itself, with every output to a file.
  pid_t StartWithEveryOutput() {
    fs::remove_all(Folder / "f");  // the frames of an earlier run
    fs::create_directory(Folder / "f");
    return Start({"--lattice", "31x23", "--steps", "2000000000", "--csv", "c.csv", "--measures", "me.csv", "--dump",
                  "d.txt", "--trace", "t.txt", "--png", "p.png", "--chart-png", "chart.png", "--summary", "s.csv",
                  "--frames", "f", "--movie", "m.gif", "--every", "100"});
  }

  // Waits for a temporary file of an output, with something in it when
  // asked; the wait is generous for loaded machines.
  bool WaitForTemporary(const std::string& prefix, bool filled = false) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const auto& entry : fs::directory_iterator(Folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && (!filled || entry.file_size() > 0)) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // The run is under way once a step's rows have filled a temporary file
  // of the CSV.
  bool WaitForRows() const { return WaitForTemporary(".c.csv.", true); }

  // SIGINT to the run, from the test (its parent) or from another process.
  static void Interrupt(pid_t pid, bool fromElsewhere) {
    if (!fromElsewhere) {
      kill(pid, SIGINT);
    } else if (const pid_t other = fork(); other == 0) {
      _exit(kill(pid, SIGINT) == 0 ? 0 : 1);
    } else {
      int otherStatus = 0;
      EXPECT_EQ(waitpid(other, &otherStatus, 0), other);
    }
  }

  // A run of PipedRunOutputs (over old files) stopped by SIGINT, and sent
  // SIGINT again while its outputs are written, each from the test (its
  // parent) or from another process: the dump goes to a pipe that nobody
  // reads, so once its buffer is full the writing waits there, with the
  // other outputs not yet in place. The pipe is then read to its end.
  // Returns the run's wait status.
  int SignalledTwice(bool firstFromElsewhere, bool secondFromElsewhere) {
    fs::remove(Folder / "pipe");  // an earlier run's
    EXPECT_EQ(mkfifo((Folder / "pipe").c_str(), 0600), 0);
    for (const std::string& name : PipedRunOutputs) WriteOld(name);
    const pid_t pid = Start({"--lattice", "101x101", "--steps", "2000000000", "--csv", "c.csv", "--dump", "pipe",
                             "--trace", "t.txt", "--png", "p.png"});
    const int reader = open((Folder / "pipe").c_str(), O_RDONLY);  // lets the tool open it
    EXPECT_GE(reader, 0);
    EXPECT_TRUE(WaitForRows());
    Interrupt(pid, firstFromElsewhere);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (Read("err.txt").find("writing the outputs") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Interrupt(pid, secondFromElsewhere);
    char buffer[1 << 16];
    while (read(reader, buffer, sizeof buffer) > 0) {
    }
    close(reader);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return status;
  }

  // Names in the scratch folder that the test did not put there itself.
  std::vector<std::string> Leftovers(const std::vector<std::string>& known) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder)) {
      const std::string name = entry.path().filename().string();
      if (std::find(known.begin(), known.end(), name) == known.end()) names.push_back(name);
    }
    return names;
  }
};

TEST_F(FaultTest, EveryOutputThatCannotBeWrittenFailsAndKeepsTheOldFile) {
  // A folder that this user cannot write: root writes anywhere, so as root
  // the tool runs as nobody, for whom the scratch folder is open to read.
  fs::create_directory(Folder / "locked");
  fs::permissions(Folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  std::ofstream(Folder / "locked" / "old") << OldContents;
  fs::permissions(Folder / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string user = geteuid() == 0 ? "LC_ALL=C setpriv --reuid=65534 --regid=65534 --clear-groups" : "LC_ALL=C";
  fs::create_directory(Folder / "adir");
  WriteOld("adir/old");

  // An I/O error: a terminal whose other side has gone answers every
  // opening and every write with one.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int hungUp = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(hungUp, 0);
  close(master);

  struct TFault {
    const char* Name;
    std::string Path;
    std::string Reason;
    std::string Environment = "LC_ALL=C";
    std::string Redirections = "";
  };
  const TFault faults[] = {
      {"disk full", "/dev/full", "No space left on device"},
      {"directory", "adir", "Is a directory"},
      {"missing folder", "no-such-folder/out", "No such file or directory"},
      {"no permission", "locked/old", "Permission denied", user},
      {"I/O error", "/dev/fd/3", "Input/output error", "LC_ALL=C", "3>&" + std::to_string(hungUp)},
  };
  for (const TFault& fault : faults) {
    for (const std::vector<std::string>& option : OutputOptions) {
      std::vector<std::string> args = {"--lattice", "21x13", "--steps", "3"};
      args.insert(args.end(), option.begin(), option.end());
      args.push_back(fault.Path);
      const auto result = Run(args, fault.Environment, fault.Redirections);
      EXPECT_EQ(result.ExitCode, 1) << fault.Name << " " << option.back();
      EXPECT_EQ(result.Err, "quarnel-batch: cannot write " + fault.Path + ": " + fault.Reason + "\n")
          << fault.Name << " " << option.back();
    }
  }
  close(hungUp);
  EXPECT_EQ(Read("locked/old"), OldContents);
  EXPECT_EQ(Read("adir/old"), OldContents);
  EXPECT_FALSE(Exists("no-such-folder"));
  EXPECT_EQ(Leftovers({"locked", "adir", "out.txt", "err.txt"}), std::vector<std::string>{});
  fs::permissions(Folder / "locked", fs::perms::owner_all);
}

TEST_F(FaultTest, AFullStandardOutputFails) {
  for (const char* option : {"--csv", "--dump", "--trace"}) {
    const std::string command = "cd " + testing::ShellQuoted(Folder.string()) + " && " +
                                testing::ShellQuoted(QUARNEL_BATCH_EXE) + " --lattice 9x9 --steps 2 " + option +
                                " - >/dev/full 2>err.txt";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1) << option;
    EXPECT_EQ(Read("err.txt"), "quarnel-batch: cannot write standard output: No space left on device\n") << option;
  }
}

TEST_F(FaultTest, ASignalEndsTheRunWithTheOutputsOfTheStateReached) {
  const std::pair<int, int> cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}, {SIGQUIT, 131}};
  for (const auto& [number, exitCode] : cases) {
    const std::string signalName = SignalName(number);
    for (const std::string& name : EveryOutput) WriteOld(name);
    const pid_t pid = StartWithEveryOutput();
    ASSERT_TRUE(WaitForRows());
    kill(pid, number);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << number;
    EXPECT_EQ(WEXITSTATUS(status), exitCode);

    int steps = -1;
    ASSERT_EQ(std::sscanf(Read("d.txt").c_str(), "steps %d", &steps), 1);
    const std::string err = Read("err.txt");
    EXPECT_EQ(err.find("quarnel-batch: " + signalName + ": stopped after step " +
                       std::to_string(steps) + " of 2000000000; writing the outputs"),
              0u)
        << err;
    // Every row up to the step reached, each whole; a chart segment for
    // each of the first 500 steps.
    const std::string csv = Read("c.csv");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + steps);
    EXPECT_EQ(csv.back(), '\n');
    EXPECT_EQ(csv.substr(csv.rfind('\n', csv.size() - 2) + 1, std::to_string(steps).size() + 1),
              std::to_string(steps) + ",");
    const std::string trace = Read("t.txt");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), std::min(steps, 500));
    // A row of the measures every 100 steps, from the set-up on.
    const std::string measures = Read("me.csv");
    EXPECT_EQ(std::count(measures.begin(), measures.end(), '\n'), 2 + steps / 100);
    EXPECT_EQ(QImage(QString::fromStdString((Folder / "p.png").string())).width(), 124);
    EXPECT_FALSE(QImage(QString::fromStdString((Folder / "chart.png").string())).isNull());
    // The summary tells how the run ended; the frames and the movie go up
    // to the last one before the signal, the movie ended properly.
    const std::vector<std::string> summary = testing::Lines(Read("s.csv"));
    ASSERT_EQ(summary.size(), 2u);
    const std::vector<std::string> row = testing::CsvFields(summary[1]);
    ASSERT_EQ(row.size(), 48u);
    EXPECT_EQ(row[15], std::to_string(steps));
    EXPECT_EQ(row[16], std::to_string(exitCode));
    EXPECT_EQ(row[17], signalName + ": stopped after step " +
                           std::to_string(steps) + " of 2000000000");
    // The stop reason and step, before the version.
    EXPECT_EQ(row[row.size() - 3], "interrupted");
    EXPECT_EQ(row[row.size() - 2], std::to_string(steps));
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder / "f"), fs::directory_iterator()), steps / 100 + 1);
    const std::string movie = Read("m.gif");
    EXPECT_EQ(movie.substr(0, 6), "GIF89a");
    EXPECT_EQ(movie.back(), ';');  // the GIF's trailer
    EXPECT_EQ(Leftovers({"c.csv", "me.csv", "d.txt", "t.txt", "p.png", "chart.png", "s.csv", "m.gif", "f", "out.txt",
                         "err.txt"}),
              std::vector<std::string>{});
  }
}

// nohup, or a shell's trap '' before a run started with &: the signal set
// aside stays aside, and the others still stop the run.
TEST_F(FaultTest, ASignalIgnoredAtStartStaysIgnored) {
  const pid_t pid = Start({"--lattice", "31x23", "--steps", "2000000000", "--csv", "c.csv", "--dump", "d.txt"},
                          [] {
                            signal(SIGHUP, SIG_IGN);
                            signal(SIGINT, SIG_IGN);
                          });
  ASSERT_TRUE(WaitForRows());
  kill(pid, SIGHUP);
  kill(pid, SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the run ended";
  kill(pid, SIGTERM);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
}

// With standard error or output closed at start, no message and no row
// lands in an output file.
TEST_F(FaultTest, ClosedStandardDescriptorsKeepTheOutputsClean) {
  int status = 0;
  pid_t pid = Start({"--seed", "1", "--steps", "3", "--threshold", "abc", "--summary", "s.csv"},
                    [] { close(STDERR_FILENO); });
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(Read("s.csv").rfind("iterations,", 0), 0u) << Read("s.csv");
  pid = Start({"--seed", "1", "--steps", "3", "--csv", "-", "--dump", "d.txt"}, [] { close(STDOUT_FILENO); });
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(Read("d.txt").rfind("steps 3\n", 0), 0u) << Read("d.txt").substr(0, 80);
}

TEST_F(FaultTest, AKilledRunLeavesTheOldFiles) {
  for (const std::string& name : EveryOutput) WriteOld(name);
  const pid_t pid = StartWithEveryOutput();
  ASSERT_TRUE(WaitForRows());
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status));
  for (const std::string& name : EveryOutput) EXPECT_EQ(Read(name), OldContents) << name;
}

TEST_F(FaultTest, ASecondSignalEndsAtOnceAndLeavesTheOldFiles) {
  for (const bool fromElsewhere : {false, true}) {
    const int status = SignalledTwice(fromElsewhere, fromElsewhere);
    ASSERT_TRUE(WIFSIGNALED(status)) << fromElsewhere;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    for (const std::string& name : PipedRunOutputs) EXPECT_EQ(Read(name), OldContents) << name;
  }
}

TEST_F(FaultTest, TheSameSignalFromTheParentAndFromElsewhereIsOne) {
  // As a terminal's Ctrl+C reaches a sweep's whole process group, and the
  // sweep, the run's parent, hands it on: whichever comes first.
  for (const bool parentLast : {true, false}) {
    const int status = SignalledTwice(parentLast, !parentLast);
    ASSERT_TRUE(WIFEXITED(status)) << Read("err.txt");
    EXPECT_EQ(WEXITSTATUS(status), ExitSignalled + SIGINT);
    for (const std::string& name : PipedRunOutputs) EXPECT_NE(Read(name), OldContents) << name;
  }
}

TEST_F(FaultTest, ASignalWhileTheOutputsAreWrittenIsSaid) {
  // The dump goes to a pipe read only after the signal: the signal comes
  // while the outputs are written, with every step done.
  ASSERT_EQ(mkfifo((Folder / "pipe").c_str(), 0600), 0);
  const pid_t pid = Start({"--lattice", "101x101", "--steps", "3", "--dump", "pipe", "--summary", "s.csv"});
  const int reader = open((Folder / "pipe").c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  char first = 0;
  ASSERT_EQ(read(reader, &first, 1), 1);  // the dump has begun
  kill(pid, SIGTERM);
  std::string dump(1, first);
  char buffer[1 << 16];
  for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;) dump.append(buffer, static_cast<std::size_t>(got));
  close(reader);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  EXPECT_EQ(dump.rfind("steps 3\n", 0), 0u);
  EXPECT_EQ(Read("err.txt"),
            "quarnel-batch: SIGTERM: came after step 3 of 3, while the outputs were written; they are complete\n");
  EXPECT_NE(Read("s.csv").find(",143,"), std::string::npos) << Read("s.csv");
}

// Opening a FIFO to write waits for its other end; a signal ends the wait.
// (A FIFO to read from is refused at once: tests/batch/intake_test.cpp.)
TEST_F(FaultTest, ASignalEndsTheWaitForAFifosOtherEnd) {
  ASSERT_EQ(mkfifo((Folder / "pipe").c_str(), 0600), 0);
  const struct {
    std::vector<std::string> Args;
    const char* Said;
  } cases[] = {
      {{"--steps", "1", "--csv", "pipe"}, "quarnel-batch: SIGTERM: stopped while opening the outputs, before the run\n"},
      {{"--steps", "1", "--summary", "pipe"},
       "quarnel-batch: SIGTERM: stopped while opening the outputs, before the run\n"},
  };
  for (const auto& c : cases) {
    // A signal before the program has started to catch it kills it: it is
    // tried again with a longer wait, by when the open waits.
    int status = 0;
    for (int wait = 300; wait <= 4800; wait *= 2) {
      const pid_t pid = Start(c.Args);
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
      kill(pid, SIGTERM);
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      if (!WIFSIGNALED(status)) break;
    }
    ASSERT_TRUE(WIFEXITED(status)) << c.Said;
    EXPECT_EQ(WEXITSTATUS(status), 143);
    EXPECT_EQ(Read("err.txt"), c.Said);
  }
}

TEST_F(FaultTest, ALatticeBeyondTheAddressSpaceLimitIsRefusedBeforeTheRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit leaves it room to start";
#else
  WriteOld("d.txt");
  // 1.5 GB of address space: the program and a small lattice fit, a
  // 4000 x 4000 lattice (about 2 GB without its picture) does not.
  const std::string limited = "LC_ALL=C prlimit --as=1500000000 --";
  const auto small = Run({"--lattice", "101x101", "--steps", "2", "--dump", "d.txt"}, limited);
  EXPECT_EQ(small.ExitCode, 0) << small.Err;
  const std::string dump = Read("d.txt");
  const auto large = Run({"--lattice", "4000x4000", "--steps", "2", "--dump", "d.txt", "--png", "p.png"}, limited);
  EXPECT_EQ(large.ExitCode, 4);
  EXPECT_EQ(large.Err.find("quarnel-batch: not enough memory: a 4000x4000 lattice with its picture needs about "), 0u)
      << large.Err;
  EXPECT_NE(large.Err.find("left under the address-space limit\n"), std::string::npos) << large.Err;
  EXPECT_EQ(Read("d.txt"), dump);
  EXPECT_FALSE(Exists("p.png"));
#endif
}

// A step of two billion sub-steps is stopped within it, taken back, and the
// outputs hold the state before it.
TEST_F(FaultTest, ASignalStopsALongStepWithinIt) {
  const std::pair<int, int> cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& [number, exitCode] : cases) {
    const pid_t pid = Start({"--lattice", "20x20", "--iterations", "2000000000", "--steps", "3", "--seed", "4",
                             "--dump", "d.txt", "--csv", "c.csv", "--summary", "s.csv"});
    // The signals are caught once the outputs are open; the step comes soon after.
    ASSERT_TRUE(WaitForTemporary(".d.txt."));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, number);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << number;
    EXPECT_EQ(WEXITSTATUS(status), exitCode);
    EXPECT_EQ(Read("err.txt").find("quarnel-batch: " + SignalName(number) + ": stopped after step 0 of 3"), 0u);
    EXPECT_EQ(Read("c.csv"), "step,solid_cells,potential_sum\n");
    // The state of the set-up, as a run of no steps leaves it.
    const auto setUp = Run({"--lattice", "20x20", "--iterations", "2000000000", "--steps", "0", "--seed", "4",
                            "--dump", "-"});
    EXPECT_EQ(Read("d.txt"), setUp.Out);
  }
}

// Names of the standard streams are written through them in place, as a
// shell redirect would, never renamed over the file behind them.
TEST_F(FaultTest, StandardStreamsByNameAreWrittenInPlace) {
  const std::string tool = testing::ShellQuoted(QUARNEL_BATCH_EXE) + " --lattice 9x9 --steps 3 --seed 7";
  const std::string csv = Run({"--lattice", "9x9", "--steps", "3", "--seed", "7", "--csv", "-"}).Out;
  ASSERT_FALSE(csv.empty());
  struct TCase {
    std::string Shell;  // run in the scratch folder
    std::string Log;    // what "log" then holds
  };
  const TCase cases[] = {
      {"{ echo before; " + tool + " --csv /dev/stdout; echo after; } > log", "before\n" + csv + "after\n"},
      {"{ echo before; " + tool + " --csv /proc/self/fd/1; echo after; } > log", "before\n" + csv + "after\n"},
      {"{ echo before; " + tool + " --csv /dev/fd/1; echo after; } > log", "before\n" + csv + "after\n"},
      {"echo prior > log; " + tool + " --csv /dev/stdout >> log", "prior\n" + csv},
      {"echo prior > log; " + tool + " --csv log >> log", "prior\n" + csv},
      {"echo prior > log; " + tool + " --csv /dev/stderr 2>> log", "prior\n" + csv},
      {"echo prior > log; " + tool + " --csv /dev/fd/5 5>> log", "prior\n" + csv},
      {"echo prior > log; ln -sf /dev/stdout link; " + tool + " --csv link >> log", "prior\n" + csv},
  };
  for (const TCase& c : cases) {
    fs::remove(Folder / "log");
    fs::remove(Folder / "link");
    const std::string command = "cd " + testing::ShellQuoted(Folder.string()) + " && " + c.Shell;
    const int status = std::system(("bash -c " + testing::ShellQuoted(command)).c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.Shell;
    EXPECT_EQ(Read("log"), c.Log) << c.Shell;
  }
}

TEST_F(FaultTest, LinksAreFollowedAsARedirectFollowsThem) {
  // A dangling link creates its target and stays a link.
  fs::create_symlink("target.csv", Folder / "dangling.csv");
  const auto dangling = Run({"--lattice", "9x9", "--steps", "2", "--csv", "dangling.csv"});
  EXPECT_EQ(dangling.ExitCode, 0) << dangling.Err;
  EXPECT_TRUE(fs::is_symlink(Folder / "dangling.csv"));
  EXPECT_EQ(Read("target.csv").substr(0, 5), "step,");

  // A loop is an output that cannot be written.
  fs::create_symlink("loop-b", Folder / "loop-a");
  fs::create_symlink("loop-a", Folder / "loop-b");
  const auto loop = Run({"--lattice", "9x9", "--steps", "2", "--csv", "loop-a"});
  EXPECT_EQ(loop.ExitCode, 1);
  EXPECT_EQ(loop.Err, "quarnel-batch: cannot write loop-a: Too many levels of symbolic links\n");

  // Two outputs that end in one file, through a dangling link too.
  fs::create_symlink("d.txt", Folder / "to-dump");
  const auto same = Run({"--lattice", "9x9", "--steps", "2", "--dump", "d.txt", "--csv", "to-dump"});
  EXPECT_EQ(same.ExitCode, 2);
  EXPECT_NE(same.Err.find("name the same file"), std::string::npos) << same.Err;
  EXPECT_FALSE(fs::exists(Folder / "d.txt"));

  // The state file a run resumes is kept from every output but --save.
  ASSERT_EQ(Run({"--lattice", "9x9", "--steps", "2", "--save", "s.state"}).ExitCode, 0);
  const std::string state = Read("s.state");
  const auto over = Run({"--resume", "s.state", "--steps", "2", "--dump", "s.state"});
  EXPECT_EQ(over.ExitCode, 2);
  EXPECT_NE(over.Err.find("--dump names the state file of --resume s.state"), std::string::npos) << over.Err;
  EXPECT_EQ(Read("s.state"), state);
  EXPECT_EQ(Run({"--resume", "s.state", "--steps", "2", "--save", "s.state"}).ExitCode, 0);
}

// A reader that goes away (head) stops the run quietly; every other output
// gets the state reached, and no temporary file stays.
TEST_F(FaultTest, AClosedPipeStopsTheRunAndKeepsTheOtherOutputs) {
  const std::string command = "cd " + testing::ShellQuoted(Folder.string()) + " && " +
                              testing::ShellQuoted(QUARNEL_BATCH_EXE) +
                              " --lattice 30x30 --steps 2000000000 --csv - --dump d.txt --summary s.csv 2>err.txt"
                              " | head -1 > head.txt; echo ${PIPESTATUS[0]} > status.txt";
  ASSERT_EQ(std::system(("bash -c " + testing::ShellQuoted(command)).c_str()), 0);
  EXPECT_EQ(Read("status.txt"), "141\n");
  EXPECT_EQ(Read("head.txt"), "step,solid_cells,potential_sum\n");
  EXPECT_EQ(Read("err.txt"), "");
  int steps = -1;
  ASSERT_EQ(std::sscanf(Read("d.txt").c_str(), "steps %d", &steps), 1);
  EXPECT_GT(steps, 0);
  const std::vector<std::string> summary = testing::Lines(Read("s.csv"));
  ASSERT_EQ(summary.size(), 2u);
  EXPECT_EQ(testing::CsvFields(summary[1])[16], "141");
  EXPECT_EQ(Leftovers({"d.txt", "s.csv", "err.txt", "head.txt", "status.txt"}), std::vector<std::string>{});
}

TEST_F(FaultTest, TheHelpChecksItsWrite) {
  const std::string command = "cd " + testing::ShellQuoted(Folder.string()) + " && " +
                              testing::ShellQuoted(QUARNEL_BATCH_EXE) + " --help >/dev/full 2>err.txt";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(Read("err.txt"), "quarnel-batch: cannot write standard output: No space left on device\n");
}

}  // namespace
}  // namespace quarnel::batch
