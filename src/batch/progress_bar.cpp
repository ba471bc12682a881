#include "batch/progress_bar.h"

#include <string>

namespace quarnel::batch {

namespace {
// Shown only once a run has taken this long, so short runs stay quiet.
constexpr auto ProgressDelay = std::chrono::milliseconds(300);
constexpr auto ProgressInterval = std::chrono::milliseconds(100);
constexpr int ProgressWidth = 40;
}  // namespace

TProgressBar::TProgressBar(std::ostream& out, std::int32_t total, bool enabled)
    : FOut(out), FTotal(total), FEnabled(enabled && total > 0), FNext(Clock::now() + ProgressDelay) {}

void TProgressBar::Update(std::int32_t done) {
  if (!FEnabled) return;
  const Clock::time_point now = Clock::now();
  if (now < FNext) return;
  FNext = now + ProgressInterval;
  Draw(done);
}

void TProgressBar::Finish(std::int32_t done) {
  if (!FDrawn) return;
  Draw(done);
  FOut << '\n' << std::flush;
}

void TProgressBar::Draw(std::int32_t done) {
  const double fraction = static_cast<double>(done) / FTotal;
  const int filled = static_cast<int>(fraction * ProgressWidth);
  std::string bar = "\r[";
  bar.append(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(ProgressWidth - filled), ' ');
  bar += "] " + std::to_string(static_cast<int>(fraction * 100)) + "%  step " + std::to_string(done) + " of " +
         std::to_string(FTotal);
  FOut << bar << std::flush;
  FDrawn = true;
}

}  // namespace quarnel::batch
