#pragma once
// A small pool of persistent threads for the passes of a step. A pass is
// split into parts, one per thread, the calling thread taking part 0; Run
// returns when every part is done. Between passes the workers spin for a
// moment, then sleep, so a run that stops costs no CPU.
//
// Nothing the model computes depends on the number of threads: a part only
// ever writes what belongs to its own cells, and whatever depends on the
// scan order either goes from part to part in their order or is done by
// the caller alone.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

namespace quarnel {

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
  // threads >= 1; one thread means no workers at all.
  explicit TThreadPool(int threads = 1);
  ~TThreadPool();
  TThreadPool(const TThreadPool&) = delete;
  TThreadPool& operator=(const TThreadPool&) = delete;

  int Size() const { return FSize; }

  // Waits within a pass until ready() holds: for a part that takes over
  // what an earlier part hands on. Every part has a thread of its own, so
  // the earlier part is always under way.
  template <class TReady>
  static void Await(TReady&& ready) {
    for (int spins = 0; !ready(); ++spins) Backoff(spins);
  }

  // Calls job(part) for every part from 0 to Size() - 1 and returns when all
  // have returned. The job must not throw.
  template <class TJob>
  void Run(TJob&& job) {
    if (FSize == 1) {
      job(0);
      return;
    }
    if constexpr (!PoolHasThreads) {
      for (int part = 0; part < FSize; ++part) job(part);
      return;
    }
    Start(&Call<std::remove_reference_t<TJob>>, &job);
    job(0);
    WaitForWorkers();
  }

 private:
  template <class TJob>
  static void Call(void* job, int part) {
    (*static_cast<TJob*>(job))(part);
  }

  static void Backoff(int spins);
  void Start(void (*call)(void*, int), void* job);
  void WaitForWorkers();
  void Work(int part);

  int FSize;
  std::vector<std::thread> FWorkers;
  void (*FCall)(void*, int) = nullptr;
  void* FJob = nullptr;
  std::atomic<std::uint32_t> FGeneration{0};  // one more for every pass started
  std::atomic<int> FPending{0};                // workers still in the current pass
  std::atomic<int> FSleepers{0};               // workers asleep or about to be
  std::atomic<bool> FStopping{false};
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
