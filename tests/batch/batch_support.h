#pragma once
// Shared pieces of the batch tests: a reference run of the model in this
// process, and runs of the built quarnel-batch in a scratch folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "model/simulation.h"

namespace quarnel::batch::testing {

// Writes the segments as the trace documents them.
class TTraceChart : public TChartRequests {
 public:
  void PlotSegment(double x1, double y1, double x2, double y2) override {
    char line[96];
    std::snprintf(line, sizeof line, "plot %lld %lld %lld %lld\n", static_cast<long long>(x1),
                  static_cast<long long>(y1), static_cast<long long>(x2), static_cast<long long>(y2));
    Trace += line;
  }
  std::string Trace;
};

// The model's value of an x87 long double of the machine the tests run on,
// whichever type the model computes with.
inline TExtended ModelValue(long double value) {
  return LoadX87Bytes(reinterpret_cast<const unsigned char*>(&value));
}

// The model driven directly, written out the way the dump and the CSV are
// documented, independently of the batch library's writers.
struct TReferenceRun {
  explicit TReferenceRun(TFieldTexts parameters, std::uint64_t seed = 0)
      : Texts(std::move(parameters)), Seeds(seed), Simulation(Texts, Chart, Seeds) {}

  void Run(std::int32_t columns, std::int32_t rows, std::int32_t steps) {
    Simulation.SetUpLattice(columns, rows);
    Csv = "step,solid_cells,potential_sum\n";
    for (std::int32_t k = 0; k < steps; ++k) {
      Simulation.Step();
      TExtended sum = 0;
      long long solid = 0;
      for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t column = 0; column < columns; ++column) {
          sum += Simulation.Cells(column, row).Potential;
          solid += Simulation.Cells(column, row).State();
        }
      }
      Csv += std::to_string(Simulation.StepCount) + "," + std::to_string(solid) + "," + FormatGeneral(sum, 21) + "\n";
    }
  }

  std::string Dump() const {
    std::string text = "steps " + std::to_string(Simulation.StepCount) + "\n";
    for (std::int32_t row = 0; row < Simulation.RowCount(); ++row) {
      for (std::int32_t column = 0; column < Simulation.ColCount(); ++column) {
        const TCell& cell = Simulation.Cells(column, row);
        text += "cell " + std::to_string(column) + " " + std::to_string(row) + " " + std::to_string(cell.State()) +
                " " + FormatHex(cell.Potential) + " " + std::to_string(cell.BirthStep) + " " +
                std::to_string(cell.Age) + " " + std::to_string(cell.GrayLevel) + "\n";
      }
    }
    return text;
  }

  TFieldTexts Texts;
  TTraceChart Chart;
  TSequenceSeedSource Seeds;
  TSimulation Simulation;
  std::string Csv;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

// Arguments followed by more.
inline std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The fields of one CSV line, quotes undone (RFC 4180).
inline std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// A summary row without its wall_seconds column, the one that differs from
// run to run; its fields joined again by commas.
inline std::string WithoutWallTime(const std::string& row) {
  constexpr std::size_t WallSeconds = 24;
  std::vector<std::string> fields = CsvFields(row);
  if (fields.size() > WallSeconds) fields.erase(fields.begin() + WallSeconds);
  std::string joined;
  for (const std::string& field : fields) joined += (joined.empty() ? "" : ",") + field;
  return joined;
}

// The lines of a text, each without its line break.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct TToolResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// Each test gets a scratch folder; the tool runs inside it, so output
// names in the arguments are relative to it.
class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "quarnel-batch-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    Folder = name;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }

  // Runs the tool with the given arguments; environment assignments such as
  // LC_ALL=C go before it, shell redirections of further descriptors after
  // it. Standard input is empty, standard error a file, so no progress bar
  // is drawn.
  TToolResult Run(const std::vector<std::string>& args, const std::string& environment = "LC_ALL=C",
                  const std::string& redirections = "") {
    std::string command = "cd " + ShellQuoted(Folder.string()) + " && env " + environment + " " +
                          ShellQuoted(QUARNEL_BATCH_EXE);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    command += " " + redirections + " </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    TToolResult result;
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Out = ReadFile(Folder / "out.txt");
    result.Err = ReadFile(Folder / "err.txt");
    return result;
  }

  std::string Read(const std::string& name) const { return ReadFile(Folder / name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Folder / name); }

  std::filesystem::path Folder;
};

}  // namespace quarnel::batch::testing
