/*
 * Draws a one-line text progress bar that rewrites itself in place. Update is called as work
 * advances and draws only when the next draw is due; Finish draws a last time and ends the line,
 * but only if a bar was ever shown.
 */
#include "batch/progress_bar.h"

#include <string>
#include <utility>

namespace quarnel::batch {

namespace {
// Shown only once a run has taken this long, so short runs stay quiet.
constexpr auto ProgressDelay = std::chrono::milliseconds(300);
constexpr auto ProgressInterval = std::chrono::milliseconds(100);
constexpr int ProgressWidth = 40;
}  // namespace

// With first at 0 or more, requiring total > first also keeps Draw from dividing by a zero total.
TProgressBar::TProgressBar(std::ostream& out, std::int64_t total, bool enabled, std::string unit, std::int64_t first)
    : FOut(out),
      FTotal(total),
      FEnabled(enabled && total > first),
      FUnit(std::move(unit)),
      FFirst(first),
      FStart(Clock::now()),
      FNext(FStart + ProgressDelay) {}

void TProgressBar::Update(std::int64_t done, const std::string& note) {
  if (!FEnabled) return;
  const Clock::time_point now = Clock::now();
  if (now < FNext) return;
  FNext = now + ProgressInterval;
  Draw(done, note);
}

void TProgressBar::Finish(std::int64_t done, const std::string& why) {
  if (!FDrawn) return;
  Draw(done, why);
  FOut << '\n' << std::flush;
}

void TProgressBar::Draw(std::int64_t done, const std::string& note) {
  const double fraction = static_cast<double>(done) / FTotal;
  const int filled = static_cast<int>(fraction * ProgressWidth);
  std::string bar = "\r[";
  bar.append(static_cast<std::size_t>(filled), '#');
  // done has to stay within 0 and FTotal: above it, this count would turn negative and become a
  // huge size.
  bar.append(static_cast<std::size_t>(ProgressWidth - filled), ' ');
  bar += "] " + std::to_string(static_cast<int>(fraction * 100)) + "%  " + FUnit + " " + std::to_string(done) + " of " +
         std::to_string(FTotal);
  // At the pace so far; blanks wipe a longer text of the draw before.
  if (!note.empty()) {
    bar += ", " + note;
  } else if (done > FFirst && done < FTotal) {
    // Only work done since FFirst counts towards the pace. From 100 to 200 of 400 in 30 seconds
    // leaves 30 * 200 / 100 = 60 seconds, shown as 1:00.
    const auto seconds = static_cast<std::int64_t>(
        std::chrono::duration<double>(Clock::now() - FStart).count() * static_cast<double>(FTotal - done) /
        static_cast<double>(done - FFirst));
    bar += ", about " + std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
           std::to_string(seconds % 60) + " left";
  }
  FOut << bar << "    " << std::flush;
  FDrawn = true;
}

}  // namespace quarnel::batch
