// The batch reader fuzz target's file writer, and its seed corpus replayed.
#include "fuzz/batch_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using kasutama_cli::RecordError;

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BatchReaderFuzzCorpus, EverySeedKeepsTheContract) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KASUTAMA_BATCH_READER_CORPUS)) {
    EXPECT_EQ(kasutama_fuzz::CheckRecordReader(ReadFile(entry.path())), "") << entry.path().filename();
    ++seeds;
  }
  EXPECT_GE(seeds, 10) << "the seed corpus is missing";
}

// The count of records in is only worth checking if the file is written the
// way the record list says.
TEST(BatchReaderFuzzInput, WritesTheFileOfTheRecordList) {
  struct Row {
    const char* note;
    std::vector<std::uint8_t> input;
    std::string_view file;
    std::vector<std::uint64_t> lines;
    std::vector<RecordError> errors;
  };
  const Row rows[] = {
      {"two records, the last without a line break",
       {0x00, 0x01, 0x02, 1, 2, 0x02, 13, 14, 0x19, 0x01, 3, 0x03, 4, 5, 2},
       "19,丁番\nA,z 9",
       {1, 2},
       {RecordError::None, RecordError::None}},
      {"comma and quote quoted, quote doubled",
       {0x00, 0x02, 0x03, 0, 8, 1, 0x01, 9, 0x00},
       "\"0,1\",\"\"\"\",\n",
       {1},
       {RecordError::None}},
      {"a blank record after CR ends in CR, or CR LF would join them",
       {0x00, 0x10, 0x01, 1, 0x00, 0x00, 0x18, 0x01, 2},
       "1\r\r9",
       {1, 2, 3},
       {RecordError::None, RecordError::None, RecordError::None}},
      {"a quote left open, then plain lines",
       {0x00, 0x00, 0x01, 1, 0xE1, 2, 0, 1, 1, 3, 0, 7, 1},
       "1\nx,\"ab\na,b\n",
       {1, 2, 3},
       {RecordError::None, RecordError::UnterminatedQuote, RecordError::None}},
      {"CP932 bytes", {0x01, 0x08, 0x01, 13}, "\x92\x9a\r\n", {1}, {RecordError::None}},
  };
  for (const Row& row : rows) {
    const kasutama_fuzz::WrittenFile written = kasutama_fuzz::WriteFile(row.input);
    EXPECT_EQ(written.bytes, row.file) << row.note;
    ASSERT_EQ(written.records.size(), row.lines.size()) << row.note;
    for (std::size_t i = 0; i < row.lines.size(); ++i) {
      EXPECT_EQ(written.records[i].line, row.lines[i]) << row.note << ", record " << i + 1;
      EXPECT_EQ(written.records[i].error, row.errors[i]) << row.note << ", record " << i + 1;
    }
  }
  // And the fields as UTF-8, whatever the file's encoding.
  const auto cp932 = kasutama_fuzz::WriteFile(rows[4].input);
  EXPECT_EQ(cp932.records[0].fields, std::vector<std::string>{"丁"});
  const auto plain = kasutama_fuzz::WriteFile(rows[0].input);
  EXPECT_EQ(plain.records[1].fields, (std::vector<std::string>{"A", "z 9"}));
}

// Files far larger than the fuzzer's inputs: the encoding is decided on the
// first 64 KiB after the first byte above ASCII, and the batch run reads 256 KiB
// at a time, so these put the decisions and the cuts in other places.
TEST(BatchReaderLargeFile, KeepsRecordsInEqualRecordsOut) {
  // A record of 8 fields of 15 pieces each, from the writer's table.
  const auto record = [](std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> pieces) {
    out.push_back(0x07);
    for (int field = 0; field < 8; ++field) {
      out.push_back(0x0F);
      for (int i = 0; i < 15; ++i)
        out.push_back(pieces.begin()[(field + i) % pieces.size()]);
    }
  };
  struct Row {
    const char* note;
    std::uint8_t header;
    std::size_t ascii_records;
    std::initializer_list<std::uint8_t> pieces; // of the records after the ASCII ones
  };
  const Row rows[] = {
      {"auto, CP932 only after 128 KiB of ASCII", 0x03, 1000, {13, 14, 15, 16, 17, 18, 19, 22, 23, 8}},
      {"auto, UTF-8 of 1 to 4 bytes across the 64 KiB window", 0x02, 10, {13, 27, 28, 3, 14, 19, 9, 10}},
      {"CP932 fed a byte at a time", 0x01, 0, {13, 21, 22, 23, 11, 12, 9, 0}},
  };
  for (const Row& row : rows) {
    for (std::uint8_t cut : {0, 3, 7}) {
      std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(row.header | (cut << 4))};
      for (std::size_t i = 0; i < row.ascii_records; ++i)
        record(bytes, {0, 1, 2, 3, 4, 5, 6});
      for (int i = 0; i < 800; ++i)
        record(bytes, row.pieces);
      EXPECT_EQ(kasutama_fuzz::CheckRecordReader(bytes), "") << row.note << ", cut " << int(cut);
    }
  }
}

// The input of the finding that recovering from an open quote re-read the rest
// of the file each time: every line opens a quote that never closes, so every
// line is a record of its own with the error. (How long it takes is
// bench/scaling.py's business: its open-quotes rows.)
TEST(BatchReaderOpenQuotes, EveryLineIsARecordOfItsOwn) {
  constexpr std::uint64_t kLines = 20000;
  std::string file;
  for (std::uint64_t i = 0; i < kLines; ++i)
    file += i % 2 ? "x,\"b\r\n" : "\"a\n";
  std::uint64_t records = 0;
  std::string wrong;
  kasutama_cli::RecordReader reader(kasutama_cli::Encoding::Utf8, [&](const kasutama_cli::Record& r) {
    ++records;
    const std::vector<std::string> fields(r.fields.begin(), r.fields.end());
    const std::vector<std::string> expected =
        r.number % 2 ? std::vector<std::string>{"a"} : std::vector<std::string>{"x", "b"};
    if (wrong.empty() &&
        (r.line != r.number || r.error != RecordError::UnterminatedQuote || fields != expected))
      wrong = "record " + std::to_string(r.number) + " on line " + std::to_string(r.line);
  });
  reader.Feed(file);
  reader.Finish();
  EXPECT_EQ(records, kLines);
  EXPECT_EQ(wrong, "");
}

} // namespace
