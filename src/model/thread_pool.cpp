#include "model/thread_pool.h"

#include <chrono>

namespace quarnel {

namespace {

// A worker waits for the next pass spinning at first, as the passes of a
// step follow each other within microseconds; then yielding its core to
// whatever else wants it, as the steps of a window follow each other within
// a millisecond and waking a sleeping thread costs a good part of one; and
// then asleep, so that a run that has stopped costs nothing.
constexpr auto SpinTime = std::chrono::microseconds(50);
constexpr auto YieldTime = std::chrono::milliseconds(3);

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

TThreadPool::TThreadPool(int threads) : FSize(threads < 1 ? 1 : threads) {
  if constexpr (!PoolHasThreads) return;
  FWorkers.reserve(static_cast<std::size_t>(FSize - 1));
  for (int part = 1; part < FSize; ++part) FWorkers.emplace_back([this, part] { Work(part); });
}

TThreadPool::~TThreadPool() {
  FStopping.store(true);
  FGeneration.fetch_add(1);
  FGeneration.notify_all();
  for (std::thread& worker : FWorkers) worker.join();
}

void TThreadPool::Start(void (*call)(void*, int), void* job) {
  FCall = call;
  FJob = job;
  FPending.store(FSize - 1, std::memory_order_relaxed);
  // Sequentially consistent, like the sleeper's count and re-check in Work:
  // either the sleeper sees the new pass or this sees the sleeper.
  FGeneration.fetch_add(1);
  if (FSleepers.load() > 0) FGeneration.notify_all();
}

void TThreadPool::Backoff(int spins) {
  // A thread that has lost its core is not helped by spinning.
  if (spins < 4096) {
    Relax();
  } else {
    std::this_thread::yield();
  }
}

void TThreadPool::WaitForWorkers() {
  Await([this] { return FPending.load(std::memory_order_acquire) == 0; });
}

void TThreadPool::Work(int part) {
  std::uint32_t seen = 0;
  for (;;) {
    std::uint32_t generation = FGeneration.load(std::memory_order_acquire);
    const auto idleSince = std::chrono::steady_clock::now();
    const auto idle = [idleSince] { return std::chrono::steady_clock::now() - idleSince; };
    bool yielding = false;
    for (int spins = 0; generation == seen; ++spins) {
      if (!yielding) {
        Relax();
        yielding = spins % 64 == 63 && idle() >= SpinTime;
      } else if (idle() < YieldTime) {
        std::this_thread::yield();
      } else {
        FSleepers.fetch_add(1);
        if (FGeneration.load() == seen) FGeneration.wait(seen);
        FSleepers.fetch_sub(1);
      }
      generation = FGeneration.load(std::memory_order_acquire);
    }
    seen = generation;
    if (FStopping.load()) return;
    FCall(FJob, part);
    FPending.fetch_sub(1, std::memory_order_release);
  }
}

}  // namespace quarnel
