// The reader of the batch tool: bytes of a CSV file in, decoded records out.
//
// Contract:
// - Feed() takes the input in pieces of any size, Finish() marks its end. How
//   the input is cut into pieces never changes the records that come out.
// - Every record of the input reaches the sink exactly once, in order, numbered
//   from 1 (a header row is record 1: the reader does not know about headers).
//   Nothing is dropped: a record that cannot be read cleanly still comes out,
//   with its error set and its fields as far as they could be read.
// - A record is a line, or several lines when a quoted field holds line breaks.
//   Fields are split at commas; a field in double quotes may hold commas, line
//   breaks and doubled quotes (""), which stand for one quote. Lines end in LF,
//   CR LF or CR. A blank line is a record with one empty field, so the records
//   line up with the rows a spreadsheet shows. Spaces around fields are kept.
// - Fields come out as UTF-8. Bytes that do not decode in the input's encoding
//   become U+FFFD and set RecordError::UndecodableBytes on their record.
// - A quote left open at the end of the input would swallow every line after
//   it. The record where it opened is then given the rest of its first line
//   only and RecordError::UnterminatedQuote, and the lines after that are read
//   again as records of their own, so a stray quote costs no records.
// - Line numbers count physical lines of the input from 1 (line breaks inside
//   quoted fields included), so they match what an editor shows.
// - Memory stays bounded by the longest record, not the size of the input.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace kasutama_cli {

enum class Encoding {
  Auto,  // UTF-8 with a BOM, else UTF-8 if the first non-ASCII bytes are UTF-8, else CP932
  Utf8,  // a leading BOM is skipped
  Cp932, // Windows Shift_JIS, with the NEC and IBM extensions as Windows maps them
};

enum class RecordError : std::uint8_t { None, UndecodableBytes, UnterminatedQuote };

// "undecodable bytes", "unterminated quote", or "" for None.
std::string_view Describe(RecordError error);

struct Record {
  std::uint64_t number = 0;                 // 1 for the first record of the input
  std::uint64_t line = 0;                   // line on which the record starts, from 1
  std::span<const std::string_view> fields; // UTF-8; valid only during the sink call
  RecordError error = RecordError::None;
  bool ended_by_cr = false; // its line break was CR or CR LF (the file's line-end style)
};

class RecordReader {
public:
  using Sink = std::function<void(const Record&)>;

  RecordReader(Encoding encoding, Sink sink);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  void Feed(std::string_view bytes);
  // Emits what is left, also a last record without a final line break. Call once;
  // the reader takes no input after it.
  void Finish();

  // The encoding in use: Auto until the input has decided it.
  Encoding encoding() const;
  // Records emitted so far.
  std::uint64_t records() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace kasutama_cli
