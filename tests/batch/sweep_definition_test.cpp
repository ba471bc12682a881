// quarnel-sweep's command line and the CSV it reads back: no text it takes
// can end or hide in a line of the experiment's file, and every text it
// writes to a row reads back as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/csv_field.h"
#include "batch/csv_records.h"
#include "batch/sweep_definition.h"
#include "front/run_options.h"

namespace quarnel::sweep {
namespace {

TSweepCommand Parse(const std::vector<std::string>& words) {
  const std::vector<std::string_view> args(words.begin(), words.end());
  return ParseSweepCommand(args);
}

std::string Refusal(const std::vector<std::string>& words) {
  try {
    Parse(words);
  } catch (const EUsageError& error) {
    return error.what();
  }
  return "(taken)";
}

std::vector<char> ControlCharacters() {
  std::vector<char> controls;
  for (int c = 0x01; c < 0x20; ++c) controls.push_back(static_cast<char>(c));
  controls.push_back(0x7F);
  return controls;
}

// quarnel-batch's options with a value that a sweep passes to every run
// as given (it sets the seed and the threads itself, and reads the
// decimal symbol as its own).
std::vector<std::string> FixedOptions() {
  std::vector<std::string> names;
  for (const TRunOption& option : RunOptionTable(".")) {
    const bool own = option.Name == "--seed" || option.Name == "--threads" || option.Name == "--decimal-symbol";
    if (!option.Value.empty() && !own) {
      names.push_back(option.Name);
    }
  }
  return names;
}

TEST(SweepCommand, EveryControlCharacterIsRefusedInEveryFixedOptionAndVariedValue) {
  const std::vector<std::string> options = FixedOptions();
  ASSERT_GE(options.size(), 10u);
  for (const char c : ControlCharacters()) {
    const std::string text = std::string("0.1") + c + "5";
    for (const std::string& option : options) {
      const std::string expected = option + ": a value holds a control character";
      EXPECT_EQ(Refusal({"d", option, text}), expected) << static_cast<int>(c);
      EXPECT_EQ(Refusal({"d", option + "=" + text}), expected) << static_cast<int>(c);
    }
    EXPECT_EQ(Refusal({"d", "--vary", "noise=0," + text}), "--vary noise: a value holds a control character");
    // The sweep's own, as quarnel-batch reads it.
    EXPECT_NE(Refusal({"d", "--decimal-symbol", std::string(1, c)}), "(taken)") << static_cast<int>(c);
  }
}

TEST(SweepCommand, EveryOtherByteOfAFieldsTextIsTakenAsItIs) {
  std::string text;
  for (int c = 0x20; c <= 0xFF; ++c) {
    if (c != 0x7F) text += static_cast<char>(c);
  }
  std::vector<std::string> words{"d", "--vary", "noise=0,0.4"};
  for (const TFieldInfo& field : Fields) words.insert(words.end(), {"--" + std::string(field.Option), text});
  const TSweepDefinition definition = Parse(words).Definition;
  ASSERT_EQ(definition.Options.size(), 2 * std::size(Fields));
  for (std::size_t k = 1; k < definition.Options.size(); k += 2) EXPECT_EQ(definition.Options[k], text);
}

TEST(SweepCommand, AGridBeyondTheLimitIsRefusedWithItsRunsButOnYes) {
  const std::string limit = std::to_string(LargeGrid);
  EXPECT_EQ(Parse({"d", "--vary", "noise=0:1:" + limit}).Definition.RunCount(), LargeGrid);
  EXPECT_EQ(Refusal({"d", "--vary", "noise=0:1:" + limit, "--repeat", "2"}),
            "the grid has " + std::to_string(2 * LargeGrid) + " runs, more than " + limit + ": --yes runs it");
  EXPECT_EQ(Refusal({"d", "--repeat", std::to_string(LargeGrid + 1)}),
            "the grid has " + std::to_string(LargeGrid + 1) + " runs, more than " + limit + ": --yes runs it");
  EXPECT_EQ(Parse({"d", "--yes", "--repeat", std::to_string(LargeGrid + 1)}).Definition.RunCount(), LargeGrid + 1);
  // Beyond what the run numbers hold, --yes or not.
  EXPECT_EQ(Refusal({"d", "--yes", "--vary", "noise=1:2:1000000", "--vary", "threshold=1:2:1000000", "--vary",
                     "diffusion=1:2:1000000"}),
            "the grid is too large");
}

TEST(CsvRecords, EveryByteInAFieldReadsBackAsItWasWritten) {
  // Each byte alone, next to a comma, a quote and a line break, and all of
  // them in one field.
  std::vector<std::string> fields;
  std::string all;
  for (int c = 0; c <= 0xFF; ++c) {
    const std::string byte(1, static_cast<char>(c));
    fields.insert(fields.end(), {byte, "a" + byte + "b", byte + ",\"\n" + byte});
    all += byte;
  }
  fields.push_back(all);
  fields.push_back("");
  // Seven fields a record.
  std::string text;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    text += (k % 7 == 0 ? "" : ",") + CsvField(fields[k]) + (k % 7 == 6 || k + 1 == fields.size() ? "\n" : "");
  }
  std::vector<std::string> read;
  for (const TRecord& record : ReadCsvRecords(text)) read.insert(read.end(), record.begin(), record.end());
  EXPECT_EQ(read, fields);
}

TEST(CsvRecords, ARecordStandsWhereItStartsAndOneNoLineBreakEndsIsLeftOut) {
  const std::string text = "a,b\n\"x\ny\",z\n3,\"torn\n";
  const std::vector<TCsvRecord> records = ReadCsvRecordsAt(text);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Fields, (TRecord{"a", "b"}));
  EXPECT_EQ((std::vector<std::size_t>{records[0].Begin, records[0].End, static_cast<std::size_t>(records[0].Line)}),
            (std::vector<std::size_t>{0, 4, 1}));
  EXPECT_EQ(records[1].Fields, (TRecord{"x\ny", "z"}));
  EXPECT_EQ((std::vector<std::size_t>{records[1].Begin, records[1].End, static_cast<std::size_t>(records[1].Line)}),
            (std::vector<std::size_t>{4, 12, 2}));
  EXPECT_EQ(text.substr(records.back().End), "3,\"torn\n");
  for (const TCsvRecord& record : records) EXPECT_TRUE(record.WellFormed) << record.Line;
}

TEST(CsvRecords, AQuoteWithinAFieldIsToldFromOneAroundIt) {
  const std::pair<std::string, bool> cases[] = {
      {"a,\"b,c\",\"\"\"\"\n", true}, {"\"\",x\r\n", true}, {"a,b\"c\"\n", false}, {"a,\"b\"c\n", false},
      {"a,\"b\" ,c\n", false},       {" \"a\"\n", false},
  };
  for (const auto& [text, wellFormed] : cases) {
    const std::vector<TCsvRecord> records = ReadCsvRecordsAt(text);
    ASSERT_EQ(records.size(), 1u) << text;
    EXPECT_EQ(records[0].WellFormed, wellFormed) << text;
  }
}

}  // namespace
}  // namespace quarnel::sweep
