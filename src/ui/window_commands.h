#pragma once
// What the window's menu and keys may ask of the window: its commands and
// what it shows, nothing of its widgets.
#include <QString>

#include <cstdint>
#include <functional>

namespace quarnel {

class TChartPicture;
class TSession;
struct TPreset;

class TWindowCommands {
 public:
  virtual ~TWindowCommands() = default;
  // As a click on "start / stop", and on "new Setup".
  virtual void StartStop() = 0;
  virtual void NewSetup() = 0;
  // A new setup that starts from the given seed.
  virtual void NewSetupFrom(std::uint64_t seed) = 0;
  // The preset's texts and boxes in the form, then a new setup from its
  // seed.
  virtual void OpenPreset(const TPreset& preset) = 0;
  // Whether the run stops when its crystal comes to touch the edge.
  virtual void SetStopAtEdge(bool stop) = 0;
  // Whether the timer is running.
  virtual bool Running() const = 0;
  // One step as the timer runs it, under the same rules.
  virtual void StepOnce() = 0;
  // Runs a command and shows the error that leaves it, as the buttons do.
  virtual void RunHandler(const std::function<void()>& handler) = 0;

  // A movie of the steps from now on, every so many steps, until
  // StopRecording. Both throw when the file cannot be written.
  virtual void StartRecording(const QString& path, std::int32_t every) = 0;
  virtual void StopRecording() = 0;
  virtual bool Recording() const = 0;

  // The run a state file holds in place of the current one: texts, check
  // boxes, lattice, chart and step count. Throws when the file cannot be
  // read, and the run stays as it was.
  virtual void OpenState(const QString& path) = 0;
  // The run a picture or movie the program saved holds, set up and run at
  // full speed to its (last) step. Throws when the file holds none.
  virtual void OpenPicture(const QString& path) = 0;

  virtual const TSession& Session() const = 0;
  virtual const TChartPicture& ChartPicture() const = 0;
};

}  // namespace quarnel
