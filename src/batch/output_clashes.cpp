#include "batch/output_clashes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch/frame_names.h"
#include "files/output_file.h"
#include "files/output_place.h"
#include "batch/output_table.h"

namespace quarnel::batch {

namespace {

// Two outputs naming one file (or folder) would overwrite each other.
bool SameFile(const std::string& first, const std::string& second) {
  namespace fs = std::filesystem;
  if (first.empty() || second.empty() || first == "-" || second == "-") return false;
  std::error_code error;
  if (fs::equivalent(first, second, error)) return true;
  // "out/" and "out/." name the folder "out".
  const auto normal = [&error](const std::string& path) {
    const fs::path absolute = fs::absolute(path, error).lexically_normal();
    return absolute.has_filename() ? absolute : absolute.parent_path();
  };
  return normal(first) == normal(second);
}

// Where a file output goes, as far as it can be told before the run; a
// place that cannot be told (a loop of links) is reported when opened.
std::optional<TOutputPlace> PlaceIfKnown(const std::string& path) {
  if (path.empty()) return std::nullopt;
  try {
    return PlaceOf(path);
  } catch (const EOutputError&) {
    return std::nullopt;
  }
}

bool GoesToStandardOutput(const std::string& path) {
  const auto place = PlaceIfKnown(path);
  return place && place->Kind == TOutputPlace::TKind::StandardOutput;
}

// Two file outputs that end in one file, links followed (dangling ones
// too) and descriptors compared.
bool SameOutput(const std::string& first, const std::string& second) {
  const auto one = PlaceIfKnown(first);
  const auto other = PlaceIfKnown(second);
  if (!one || !other || one->Kind == TOutputPlace::TKind::StandardOutput ||
      other->Kind == TOutputPlace::TKind::StandardOutput) {
    return SameFile(first, second);
  }
  return Comparable(*one) == Comparable(*other) || SameFile(first, second);
}

}  // namespace

void CheckOutputs(const TBatchOptions& options) {
  const bool recording = !options.Path(TOutput::Frames).empty() || !options.Path(TOutput::Movie).empty();
  if (options.Every && !recording && options.Path(TOutput::Measures).empty()) {
    throw EUsageError("--every needs --frames, --movie or --measures");
  }
  if (recording && !options.Every) throw EUsageError("--frames and --movie need --every N");
  if (options.FramesPerSecond && options.Path(TOutput::Movie).empty()) throw EUsageError("--fps needs --movie");
  if (options.NoHeader && options.Path(TOutput::Summary).empty()) throw EUsageError("--no-header needs --summary");
  std::vector<const TOutputInfo*> toStandardOutput;
  for (const TOutputInfo& info : Outputs) {
    const std::string& path = options.Path(info.Output);
    if (path == "-" || (info.Output != TOutput::Frames && GoesToStandardOutput(path))) {
      toStandardOutput.push_back(&info);
    }
  }
  if (toStandardOutput.size() > 1) {
    std::string names;
    for (const TOutputInfo& info : Outputs) {
      if (!info.Text) continue;
      if (!names.empty()) names += info.Output == TOutput::Summary ? " and " : ", ";
      names += info.Option;
    }
    throw EUsageError("only one of " + names + " can go to standard output");
  }
  // Files, not the frames' folder.
  std::vector<const TOutputInfo*> files;
  for (const TOutputInfo& info : Outputs) {
    if (info.Output != TOutput::Frames) files.push_back(&info);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      const std::string& first = options.Path(files[i]->Output);
      const std::string& second = options.Path(files[j]->Output);
      if (SameOutput(first, second)) {
        throw EUsageError(std::string(files[i]->Option) + " and " + std::string(files[j]->Option) +
                          " name the same file " + second);
      }
    }
  }
  // The state file a run goes on from is replaced by its state (--save)
  // and by nothing else.
  for (const TOutputInfo* info : files) {
    const std::string& path = options.Path(info->Output);
    if (!options.Resume.empty() && info->Output != TOutput::Save && SameOutput(options.Resume, path)) {
      throw EUsageError(std::string(info->Option) + " names the state file of --resume " + options.Resume);
    }
  }
  const std::string& framesFolder = options.Path(TOutput::Frames);
  if (framesFolder.empty()) return;
  for (const TOutputInfo* info : files) {
    const std::string& path = options.Path(info->Output);
    if (path.empty() || path == "-") continue;
    const std::filesystem::path file(path);
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (IsFrameFileName(file.filename().string()) && SameFile(folder.string(), framesFolder)) {
      throw EUsageError(std::string(info->Option) + " names a frame of --frames: " + path);
    }
  }
}


}  // namespace quarnel::batch
