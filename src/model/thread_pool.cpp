#include "model/thread_pool.h"

#include <algorithm>

#include "model/limits.h"

namespace quarnel {

namespace {

using TClock = std::chrono::steady_clock;

// How long a waiting thread spins before it sleeps. The passes of a step
// follow each other within microseconds and the parts of a pass end within
// microseconds of each other, unless a thread has lost its core, which then
// takes milliseconds to come back; waking a sleeping thread costs some tens
// of microseconds.
constexpr auto SpinTime = std::chrono::microseconds(50);

// The fewest cells a part is given. Below it the hand-overs cost more than
// the part saves: two threads on a step of a 32 x 32 lattice (about 500
// cells a part) gained nothing on a quiet two-core machine, of 48 x 48
// (about 1100) a little, of 64 x 64 (2000) 1.3x, of 101 x 101 1.8x.
constexpr std::size_t Grain = 1024;

// Every so much caller's time in split passes, the pool looks at how long
// the caller waited at their ends beside its own part: a thread that keeps
// losing its core makes it wait, and with more than 2 parts in 5 waited
// a part fewer is faster. The parts taken off are tried again after a while
// that doubles while they keep not paying.
constexpr auto Window = std::chrono::milliseconds(10);
constexpr int WaitedParts = 2, OwnParts = 5;
constexpr auto FirstRetry = std::chrono::milliseconds(100);
constexpr auto LastRetry = std::chrono::milliseconds(3200);

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Waits until flag no longer holds old and returns what it holds then:
// spinning at first, then asleep.
template <class T>
T WaitForChange(const std::atomic<T>& flag, T old) {
  const auto since = TClock::now();
  for (int spins = 1;; ++spins) {
    const T now = flag.load(std::memory_order_acquire);
    if (now != old) return now;
    Relax();
    if (spins % 64 == 0 && TClock::now() - since >= SpinTime) break;
  }
  for (;;) {
    flag.wait(old, std::memory_order_acquire);
    const T now = flag.load(std::memory_order_acquire);
    if (now != old) return now;
  }
}

}  // namespace

TThreadPool::TThreadPool(int threads, TSplitting splitting)
    : FSize(std::max(threads, 1)),
      FSplitting(splitting),
      FMostParts(splitting == TSplitting::Always || FSize == 1 ? FSize : std::min(FSize, DefaultThreadCount())),
      FSlots(std::make_unique<TSlot[]>(static_cast<std::size_t>(FMostParts))),
      FParts(FMostParts),
      FRetryAfter(FirstRetry) {
  FWorkers.reserve(static_cast<std::size_t>(FMostParts - 1));
  for (int part = 1; part < FMostParts; ++part) FWorkers.emplace_back([this, part] { Work(part); });
}

TThreadPool::~TThreadPool() {
  FStopping.store(true);
  for (int part = 1; part < FMostParts; ++part) {
    FSlots[static_cast<std::size_t>(part)].Generation.fetch_add(1);
    FSlots[static_cast<std::size_t>(part)].Generation.notify_one();
  }
  for (std::thread& worker : FWorkers) worker.join();
}

int TThreadPool::PartsFor(std::size_t cells) {
  if (FSplitting == TSplitting::Always) return FSize;
  if (FParts < FMostParts && TClock::now() >= FRetry) {
    FParts = FMostParts;
    FOwn = FWaited = {};
  }
  const std::size_t useful = std::max<std::size_t>(cells / Grain, 1);
  return static_cast<int>(std::min(useful, static_cast<std::size_t>(FParts)));
}

void TThreadPool::Await(const std::atomic<std::uint32_t>& flag, std::uint32_t value) {
  for (std::uint32_t now = flag.load(std::memory_order_acquire); now != value; now = WaitForChange(flag, now)) {
  }
}

void TThreadPool::Hand(std::atomic<std::uint32_t>& flag, std::uint32_t value) {
  flag.store(value, std::memory_order_release);
  flag.notify_all();
}

void TThreadPool::Start(int parts, void (*call)(void*, int), void* job) {
  FCall = call;
  FJob = job;
  FPending.store(parts - 1, std::memory_order_relaxed);
  for (int part = 1; part < parts; ++part) {
    TSlot& slot = FSlots[static_cast<std::size_t>(part)];
    slot.Generation.fetch_add(1, std::memory_order_release);
    slot.Generation.notify_one();
  }
}

void TThreadPool::WaitForWorkers() {
  for (int pending = FPending.load(std::memory_order_acquire); pending != 0;
       pending = WaitForChange(FPending, pending)) {
  }
}

void TThreadPool::Work(int part) {
  TSlot& slot = FSlots[static_cast<std::size_t>(part)];
  for (std::uint32_t seen = 0;;) {
    seen = WaitForChange(slot.Generation, seen);
    if (FStopping.load()) return;
    FCall(FJob, part);
    if (FPending.fetch_sub(1, std::memory_order_acq_rel) == 1) FPending.notify_one();
  }
}

void TThreadPool::Account(TDuration own, TDuration waited) {
  if (FSplitting == TSplitting::Always) return;
  FOwn += own;
  FWaited += waited;
  if (FOwn + FWaited < Window) return;
  const bool paid = FWaited * OwnParts <= FOwn * WaitedParts;
  if (!paid && FParts > 1) {
    --FParts;
    FRetry = TClock::now() + FRetryAfter;
    FRetryAfter = std::min<TDuration>(FRetryAfter * 2, LastRetry);
  } else if (paid && FParts == FMostParts) {
    FRetryAfter = FirstRetry;
  }
  FOwn = FWaited = {};
}

}  // namespace quarnel
