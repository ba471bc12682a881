#pragma once
// A small pool of persistent threads for the passes of a step. A pass is
// split into parts, the calling thread taking part 0 and a worker each of
// the others; Run returns when every part is done. Whoever waits, at the
// end of a pass, for a hand-over within one or for the next pass, spins for
// a moment and then sleeps: a thread that has lost its core is not helped
// by spinning, and a run that stops costs no CPU.
//
// A process forked from one whose pool had started workers has none of
// them (fork copies only the thread that called it): the child's pool
// starts its own when a pass first needs them.
//
// Nothing the model computes depends on the number of parts: a part only
// ever writes what belongs to its own cells, and whatever depends on the
// scan order either goes from part to part in their order or is done by
// the caller alone. So the pool is free to split a pass into fewer parts
// than it has threads, and it does when more would not pay.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

namespace quarnel {

// AsItPays: a pass gets a part per thread only where that is faster than
// fewer: small passes stay whole, never more parts than the cores the
// process can get (the pool is told them), and fewer while the parts keep
// waiting for each other (a busy machine). Always: a part per thread, for
// showing that the parts change nothing.
enum class TSplitting { AsItPays, Always };

// WebAssembly built without threads has none to start: there the parts run
// one after another on the calling thread, in the order of their numbers. A
// part only ever waits for what an earlier part hands on, so that order
// gives the same results as threads do.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool PoolHasThreads = false;
#else
inline constexpr bool PoolHasThreads = true;
#endif

class TThreadPool {
 public:
  // threads >= 1; one thread means no workers at all, and the others
  // start when a pass first needs them. cores: those the process may use,
  // the most parts a pass gets as it pays.
  explicit TThreadPool(int threads = 1, int cores = 1, TSplitting splitting = TSplitting::AsItPays);
  ~TThreadPool();
  TThreadPool(const TThreadPool&) = delete;
  TThreadPool& operator=(const TThreadPool&) = delete;

  // The threads asked for.
  int Size() const { return FSize; }
  int Cores() const { return FCores; }
  TSplitting Splitting() const { return FSplitting; }

  // How many parts the next pass over cells cells is split into, from 1 to
  // Size(). Passes that hand things on from one to the next split the same.
  int PartsFor(std::size_t cells);

  // Waits within a pass until flag holds value: for a part that takes over
  // what an earlier part hands on with Hand. Every part has a thread of its
  // own, or the parts run in turn, so the earlier part is under way or done.
  static void Await(const std::atomic<std::uint32_t>& flag, std::uint32_t value);
  static void Hand(std::atomic<std::uint32_t>& flag, std::uint32_t value);

  // Calls job(part) for every part from 0 to parts - 1, parts as PartsFor
  // gave them, and returns when all have returned. The job must not throw.
  template <class TJob>
  void Run(int parts, TJob&& job) {
    if (parts <= 1) {
      job(0);
      return;
    }
    // Without threads, and for the rest of a step whose parts stopped
    // paying, the parts run in turn on the calling thread.
    if (!PoolHasThreads || parts > FParts) {
      for (int part = 0; part < parts; ++part) job(part);
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    Start(parts, &Call<std::remove_reference_t<TJob>>, &job);
    job(0);
    const auto own = std::chrono::steady_clock::now();
    WaitForWorkers();
    Account(parts, own - start, std::chrono::steady_clock::now() - own);
  }

 private:
  using TDuration = std::chrono::steady_clock::duration;

  // A worker's mailbox, on a cache line of its own: the passes it was
  // given, and how long its part of the last one took.
  struct alignas(64) TSlot {
    std::atomic<std::uint32_t> Generation{0};
    TDuration Took{};
  };

  template <class TJob>
  static void Call(void* job, int part) {
    (*static_cast<TJob*>(job))(part);
  }

  void Start(int parts, void (*call)(void*, int), void* job);
  void WaitForWorkers();
  void Work(int part);
  void Account(int parts, TDuration own, TDuration waited);
  bool WorkersLost() const;
  void ForgetWorkersOfParent();

  int FSize;
  int FCores;
  TSplitting FSplitting;
  int FMostParts;  // never more parts than this
  std::vector<std::thread> FWorkers;
  unsigned FWorkersForks = 0;  // the forks before FWorkers were started
  std::unique_ptr<TSlot[]> FSlots;  // one per part, 0 unused
  void (*FCall)(void*, int) = nullptr;
  void* FJob = nullptr;
  std::atomic<int> FPending{0};  // workers still in the current pass
  std::atomic<bool> FStopping{false};

  // The parts a pass gets at most for now; since the last look, what the
  // split passes took and what one thread would have taken; how long the
  // look is; when more parts are next tried; the passes of new threads
  // still left out.
  int FParts;
  TDuration FTaken{};
  TDuration FAlone{};
  TDuration FWindow;
  std::chrono::steady_clock::time_point FRetry{};
  TDuration FRetryAfter{};
  int FWarmUp = 0;
};

// The cells [Begin, End) of one part: contiguous in scan order, the parts
// in the order of their numbers.
struct TPartRange {
  std::size_t Begin;
  std::size_t End;
};

constexpr TPartRange PartOf(std::size_t count, int part, int parts) {
  const auto p = static_cast<std::size_t>(part);
  const auto n = static_cast<std::size_t>(parts);
  return {count * p / n, count * (p + 1) / n};
}

}  // namespace quarnel
