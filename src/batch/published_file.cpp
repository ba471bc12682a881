/*
 * Passes a text, optional bytes or a caller's own writer through one TOutputFile, which is
 * finished and then published; both convenience forms end in the first.
 */
#include "batch/published_file.h"

#include "files/output_file.h"

namespace quarnel::sweep {

void Publish(const std::filesystem::path& path, const std::function<bool(std::ostream&)>& write,
             const std::string& reason) {
  TOutputFile out(path.string(), StandardOutputStream());
  // The reason is for a writer that gave up on a good stream; a failed stream goes on to Finish
  // instead.
  if (!write(out.Stream()) && out.Stream().good()) throw EOutputError(path.string(), reason);
  out.Finish();
  out.Publish();
}

void Publish(const std::filesystem::path& path, const std::string& text) {
  Publish(path, [&text](std::ostream& out) { return static_cast<bool>(out << text); });
}

void Publish(const std::filesystem::path& path, const std::optional<std::string>& bytes, const std::string& reason) {
  Publish(
      path,
      [&bytes](std::ostream& out) {
        return bytes && out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
      },
      reason);
}

}  // namespace quarnel::sweep
