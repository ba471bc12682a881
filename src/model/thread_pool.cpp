#include "model/thread_pool.h"

#include <pthread.h>

#include <algorithm>
#include <mutex>

namespace quarnel {

namespace {

using TClock = std::chrono::steady_clock;

// How long a waiting thread spins before it sleeps. The passes of a step
// follow each other within microseconds and the parts of a pass end within
// microseconds of each other, unless a thread has lost its core, which then
// takes milliseconds to come back; waking a sleeping thread costs tens of
// microseconds on a quiet machine, and more on a busy one.
constexpr auto SpinTime = std::chrono::microseconds(50);

// The fewest cells a part is given: below it the hand-overs cost about what
// the part saves. Two threads against one on a step (SplitEverythingGain,
// median step times on two cores, the benchmark given the machine): 16 x
// 16, 128 cells a part, 0.5x; 32 x 32, 512 cells a part, 1.15x; 45 x 45,
// 1012 a part, 1.7x; 64 x 64 1.8x; 101 x 101 1.95x.
constexpr std::size_t Grain = 1000;

// The pool adds up what the split passes took and what one thread would
// have taken: the number of parts times the shortest part, since the parts
// hold about equal work and one that took longer lost its core for a
// while without doing more. The parts pay while the one thread's time is a
// tenth more than theirs. Where they have not over a window of split
// passes, a part is taken off; the parts taken off are tried again after a
// while that doubles while they keep not paying, up to LastRetry.
//
// The windows weigh a busy machine against a quiet one. Parts being tried
// are judged over a TrialWindow, so that where they do not pay they cost
// little: beside one busy process on two cores a split pass of 101 x 101
// takes three times what a whole one does, and a run of 1000 steps (about
// 1 s, trials at 0, 0.1, 0.3 and 0.7 s) was 12 % slower than one thread
// while a trial ran until it had lost 25 ms. Each window the parts pay
// doubles the next, up to a SteadyWindow: on a quiet machine a pass now
// and then waits milliseconds for a thread the system took away, and over
// a short window that alone would take the parts off; on a busy one a
// window that paid by luck is followed by a short one.
constexpr auto TrialWindow = std::chrono::milliseconds(5);
constexpr auto SteadyWindow = std::chrono::milliseconds(40);
constexpr int Paying = 11, Taken = 10;  // the tenth more
constexpr auto FirstRetry = std::chrono::milliseconds(100);
constexpr auto LastRetry = std::chrono::milliseconds(800);

// A new thread's first passes pay for its start, its stack and its core's
// caches, which says nothing about the passes after them (a step of 101 x
// 101 has 13 passes): they are left out of the account.
constexpr int WarmUpPasses = 40;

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

// How many times this process is a fork's child, counted by the child
// itself: a pool whose workers were started at a lower count has lost them.
std::atomic<unsigned> Forks{0};

void CountForks() {
  static std::once_flag registered;
  std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, [] { Forks.fetch_add(1); }); });
}

}  // namespace

TThreadPool::TThreadPool(int threads, int cores, TSplitting splitting)
    : FSize(std::max(threads, 1)),
      FCores(cores),
      FSplitting(splitting),
      FMostParts(splitting == TSplitting::Always || FSize == 1 ? FSize : std::clamp(cores, 1, FSize)),
      FSlots(std::make_unique<TSlot[]>(static_cast<std::size_t>(FMostParts))),
      FParts(FMostParts),
      FWindow(TrialWindow),
      FRetryAfter(FirstRetry) {
  FWorkers.reserve(static_cast<std::size_t>(FMostParts - 1));
}

TThreadPool::~TThreadPool() {
  if (WorkersLost()) ForgetWorkersOfParent();
  FStopping.store(true);
  for (int part = 1; part <= static_cast<int>(FWorkers.size()); ++part) {
    FSlots[static_cast<std::size_t>(part)].Generation.fetch_add(1);
    FSlots[static_cast<std::size_t>(part)].Generation.notify_one();
  }
  for (std::thread& worker : FWorkers) worker.join();
}

int TThreadPool::PartsFor(std::size_t cells) {
  if (FSplitting == TSplitting::Always) return FSize;
  if (FParts < FMostParts && TClock::now() >= FRetry) {
    FParts = FMostParts;
    FTaken = FAlone = {};
    FWindow = TrialWindow;
  }
  const std::size_t useful = std::max<std::size_t>(cells / Grain, 1);
  return static_cast<int>(std::min(useful, static_cast<std::size_t>(FParts)));
}

void TThreadPool::Await(const std::atomic<std::uint32_t>& flag, std::uint32_t value) {
  for (std::uint32_t now = flag.load(std::memory_order_acquire); now != value; now = WaitForChange(flag, now)) {
  }
}

// The store is sequentially consistent, not just a release: notify_all
// (libstdc++ 12) wakes no one unless it reads a count of sleepers, and a
// plain store followed by that read may be reordered (x86 lets a load pass
// an earlier store). A part about to sleep could then count itself in and
// still read the old value while this read no sleeper: it would sleep for
// good (seen once, a run of 15 threads standing still). A store that is
// seen before the count is read leaves no such gap.
void TThreadPool::Hand(std::atomic<std::uint32_t>& flag, std::uint32_t value) {
  flag.store(value, std::memory_order_seq_cst);
  flag.notify_all();
}

void TThreadPool::Start(int parts, void (*call)(void*, int), void* job) {
  if (WorkersLost()) ForgetWorkersOfParent();
  // A worker is started when a pass first needs it: a run of a small
  // lattice never starts one.
  if (FWorkers.empty()) {
    CountForks();
    FWorkersForks = Forks.load(std::memory_order_relaxed);
  }
  for (int part = static_cast<int>(FWorkers.size()) + 1; part < parts; ++part) {
    FWorkers.emplace_back([this, part] { Work(part); });
    FWarmUp = WarmUpPasses;
  }
  FCall = call;
  FJob = job;
  FPending.store(parts - 1, std::memory_order_relaxed);
  for (int part = 1; part < parts; ++part) {
    TSlot& slot = FSlots[static_cast<std::size_t>(part)];
    slot.Generation.fetch_add(1, std::memory_order_release);
    slot.Generation.notify_one();
  }
}

bool TThreadPool::WorkersLost() const {
  return !FWorkers.empty() && FWorkersForks != Forks.load(std::memory_order_relaxed);
}

// In a fork's child the workers' threads do not exist: they can neither be
// joined nor detached (the child's new threads may reuse their records), so
// their handles are let go of unreleased, and their mailboxes start afresh.
void TThreadPool::ForgetWorkersOfParent() {
  static_cast<void>(new std::vector<std::thread>(std::move(FWorkers)));
  FWorkers.clear();
  for (int part = 1; part < FMostParts; ++part) FSlots[static_cast<std::size_t>(part)].Generation.store(0);
  FPending.store(0);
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
    const auto start = TClock::now();
    FCall(FJob, part);
    slot.Took = TClock::now() - start;
    if (FPending.fetch_sub(1, std::memory_order_acq_rel) == 1) FPending.notify_one();
  }
}

void TThreadPool::Account(int parts, TDuration own, TDuration waited) {
  if (FSplitting == TSplitting::Always) return;
  if (FWarmUp > 0) {
    --FWarmUp;
    return;
  }
  TDuration shortest = own;
  for (int part = 1; part < parts; ++part) shortest = std::min(shortest, FSlots[static_cast<std::size_t>(part)].Took);
  FTaken += own + waited;
  FAlone += shortest * parts;
  if (FTaken < FWindow) return;
  const bool paid = FTaken * Paying <= FAlone * Taken;
  if (!paid && FParts > 1) {
    --FParts;
    FRetry = TClock::now() + FRetryAfter;
    FRetryAfter = std::min<TDuration>(FRetryAfter * 2, LastRetry);
    FWindow = TrialWindow;
  } else if (paid && FParts == FMostParts) {
    // Only parts that paid over a whole SteadyWindow clear their record.
    if (FWindow == SteadyWindow) FRetryAfter = FirstRetry;
    FWindow = std::min<TDuration>(FWindow * 2, SteadyWindow);
  }
  FTaken = FAlone = {};
}

}  // namespace quarnel
