#pragma once
// An output of an experiment's folder written whole or left as it was
// (files/output_file.h renames it into place).
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace quarnel::sweep {

// write answers false where it cannot make the file's bytes, for the
// reason given; a stream that fails says its own. Throws EOutputError.
void Publish(const std::filesystem::path& path, const std::function<bool(std::ostream&)>& write,
             const std::string& reason = {});
void Publish(const std::filesystem::path& path, const std::string& text);
// bytes: nothing where they could not be made, for that reason.
void Publish(const std::filesystem::path& path, const std::optional<std::string>& bytes, const std::string& reason);

}  // namespace quarnel::sweep
