// Runs of 1, 2 and 3 threads and of the default count, on a quiet machine,
// beside a light neighbour (a process that spins 1.5 or 3 ms of every 10,
// 15 or 30 % of a core, as a window with its X server or a browser tab
// does) and beside one and two busy processes, all of which this program
// starts and kills itself, and prints the seconds their steps took as a
// Markdown table.
//
//   busy_machine_table [--repeats N] [--large-steps N] [--max-seconds N]
//
// Each figure is the median of N samples (3 unless told), the thread counts
// taking turns, each round starting with the next of them, so that neither
// a machine whose speed drifts nor the order favours one. The factor beside
// it is the median of the rounds' factors to one thread. A sample of the
// small lattice is a hundred runs, given per run: one run takes about 2 ms,
// which a single scheduler tick would double. The busy processes spin in a
// loop; they die with this program, and after --max-seconds (600) whatever
// happens.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "model/limits.h"
#include "model/simulation.h"
#include "system/cores.h"

namespace quarnel {
namespace {

struct TLatticeRun {
  std::int32_t Columns;
  std::int32_t Rows;
  int Steps;
  int RunsPerSample;
};

// The seconds the steps of one run take, set-up left out, averaged over a
// sample's runs.
double Seconds(const TLatticeRun& lattice, int threads) {
  std::chrono::steady_clock::duration steps{};
  for (int r = 0; r < lattice.RunsPerSample; ++r) {
    TFieldTexts parameters;
    TChartRequests chart;  // no chart
    TSequenceSeedSource seeds{42};
    TSimulation run(parameters, chart, seeds);
    run.SetThreads(threads, UsableCores());
    run.SetUpLattice(lattice.Columns, lattice.Rows, false);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < lattice.Steps; ++i) run.Step();
    steps += std::chrono::steady_clock::now() - start;
  }
  return std::chrono::duration<double>(steps).count() / lattice.RunsPerSample;
}

// What runs beside: count processes that spin the given tenths of a
// millisecond of every 10 ms (100: always).
struct TNeighbours {
  int Count;
  int BusyTenthsOfMs;
  const char* Name;
};

[[noreturn]] void Spin(int busyTenthsOfMs) {
  using namespace std::chrono;
  const auto period = milliseconds(10);
  const auto busy = microseconds(100 * busyTenthsOfMs);
  for (auto start = steady_clock::now();; start += period) {
    for (std::uint64_t spins = 0; busy >= period || steady_clock::now() - start < busy; ++spins) {
      asm volatile("" : : "r"(spins));
    }
    std::this_thread::sleep_until(start + period);
  }
}

// Processes that spin, killed when this goes.
class TBusyProcesses {
 public:
  TBusyProcesses(const TNeighbours& neighbours, unsigned maxSeconds) {
    for (int i = 0; i < neighbours.Count; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        alarm(maxSeconds);
        Spin(neighbours.BusyTenthsOfMs);
      }
      if (pid < 0) {
        std::perror("fork");
        std::exit(1);
      }
      FPids.push_back(pid);
    }
    // Let them get going.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ~TBusyProcesses() {
    for (pid_t pid : FPids) kill(pid, SIGKILL);
    for (pid_t pid : FPids) waitpid(pid, nullptr, 0);
  }
  TBusyProcesses(const TBusyProcesses&) = delete;
  TBusyProcesses& operator=(const TBusyProcesses&) = delete;

 private:
  std::vector<pid_t> FPids;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int Main(int argc, char** argv) {
  int repeats = 3;
  int largeSteps = 100;
  unsigned maxSeconds = 600;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (name == "--repeats" && value > 0) repeats = value;
    else if (name == "--large-steps" && value > 0) largeSteps = value;
    else if (name == "--max-seconds" && value > 0) maxSeconds = static_cast<unsigned>(value);
    else {
      std::fprintf(stderr, "usage: busy_machine_table [--repeats N] [--large-steps N] [--max-seconds N]\n");
      return 2;
    }
  }
  const TLatticeRun lattices[] = {{5, 7, 500, 100}, {101, 101, 1000, 1}, {401, 401, largeSteps, 1}};
  const int defaultThreads = DefaultThreadCount(UsableCores());
  const int threadCounts[] = {1, 2, 3, defaultThreads};
  std::printf("| run | 1 thread | 2 threads | 3 threads | default (%d) |\n|---|---|---|---|---|\n", defaultThreads);
  const TNeighbours besides[] = {{0, 0, "quiet machine"},
                                 {1, 15, "a light neighbour (15 %)"},
                                 {1, 30, "a light neighbour (30 %)"},
                                 {1, 100, "one busy process beside it"},
                                 {2, 100, "two busy processes beside it"}};
  for (const TNeighbours& beside : besides) {
    const TBusyProcesses processes(beside, maxSeconds);
    for (const TLatticeRun& lattice : lattices) {
      const std::size_t counts = std::size(threadCounts);
      std::vector<std::vector<double>> seconds(counts);
      for (int r = 0; r < repeats; ++r) {
        for (std::size_t i = 0; i < counts; ++i) {
          const std::size_t t = (i + static_cast<std::size_t>(r)) % counts;
          seconds[t].push_back(Seconds(lattice, threadCounts[t]));
        }
      }
      std::printf("| %d × %d, %d steps, %s |", lattice.Columns, lattice.Rows, lattice.Steps, beside.Name);
      for (const std::vector<double>& times : seconds) {
        std::vector<double> factors;
        for (int r = 0; r < repeats; ++r) factors.push_back(times[static_cast<std::size_t>(r)] / seconds[0][static_cast<std::size_t>(r)]);
        std::printf(" %.4f s (%.2f×) |", Median(times), Median(factors));
      }
      std::printf("\n");
      std::fflush(stdout);
    }
  }
  return 0;
}

}  // namespace
}  // namespace quarnel

int main(int argc, char** argv) { return quarnel::Main(argc, argv); }
