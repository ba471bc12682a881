// The page's worker: a copy of the page's run, without a picture, that
// takes the steps. Each step starts from an image of the page's run, or
// from where the copy's last step left it, and gives back the image of the
// run after it, with the step's failure if it failed part-way.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "model/run_image.h"
#include "model/session.h"
#include "system/cores.h"
#include "web/js_bytes.h"
#include "web/step_failure.h"

namespace quarnel {

namespace {

// A step shorter than this goes unremarked; a longer one tells how far it
// came about as often as the window's status line does.
constexpr auto ShowProgressAfter = std::chrono::milliseconds(500);
constexpr auto ProgressEvery = std::chrono::milliseconds(100);

// Nothing reaches a worker half-way through a step: a step the page no
// longer wants is ended with its worker. The questions only report.
class TProgressReport : public TStopRequest {
 public:
  explicit TProgressReport(const emscripten::val& progress) : FProgress(progress) {}

  bool StopWanted(std::int32_t done, std::int32_t total) override {
    const auto now = std::chrono::steady_clock::now();
    if (now - FStart >= ShowProgressAfter && now - FLast >= ProgressEvery) {
      FLast = now;
      FProgress(done, total);
    }
    return false;
  }

 private:
  const emscripten::val& FProgress;
  std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point FLast;
};

}  // namespace

class TStepReplica {
 public:
  // threads: what the copy's steps may use (1 where the module has none).
  explicit TStepReplica(int threads) : FThreads(threads) {}

  // image: the page's run, or empty to go on from the last step's.
  // progress(done, total) hears how far a long step has come. Returns
  // { image, failure }.
  emscripten::val Step(const emscripten::val& image, const emscripten::val& progress) {
    if (image["length"].as<std::size_t>() != 0) Restore(ReadRunImage(BytesOf(image)));
    TProgressReport report(progress);
    FSession->SetStopRequest(&report);
    std::exception_ptr failure;
    try {
      FSession->Step();
    } catch (...) {
      failure = std::current_exception();
    }
    FSession->SetStopRequest(nullptr);
    emscripten::val outcome = emscripten::val::object();
    outcome.set("image", JsBytes(RunImage(SavedState(*FSession))));
    outcome.set("failure", StepFailure(failure));
    return outcome;
  }

 private:
  void Restore(TSavedState state) {
    if (!FSession) {
      TSessionOptions options;
      options.Columns = state.Columns;
      options.Rows = state.Rows;
      options.DecimalSymbol = state.Texts.DecimalSymbol();
      options.Threads = FThreads;
      options.Cores = UsableCores();
      options.WithPicture = false;
      FSession = std::make_unique<TSession>(options);
    }
    FSession->Restore(std::move(state));
  }

  int FThreads;
  std::unique_ptr<TSession> FSession;
};

EMSCRIPTEN_BINDINGS(quarnel_replica) {
  emscripten::class_<TStepReplica>("StepReplica").constructor<int>().function("step", &TStepReplica::Step);
}

}  // namespace quarnel
