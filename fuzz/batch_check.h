// The batch tool's record reader under arbitrary bytes. Kept apart from the
// fuzz target so that the unit tests can replay the seed corpus and the
// reproducers with any compiler.
#pragma once

#include "cli/record_reader.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kasutama_fuzz {

// Byte 0 is a header:
//   bits 0-1  encoding: 0 UTF-8, 1 CP932, 2 auto on UTF-8 (bit 2: with a BOM),
//             3 auto on CP932
//   bit 3     the rest is the file itself (1), or a list of records (0) from
//             which the file is written, so that what must come out is known
//   bits 4-7  how the file is cut into the pieces fed to the reader
// A record list: per record a byte whose low 3 bits are the field count - 1 and
// bits 3-4 the line break (LF, CR LF, CR, none; none only for the last); per
// field a byte with the length (low 4 bits) and "quote it anyway" (bit 4),
// then one byte per character from a small table (digits, letters, comma,
// quote, line breaks, CP932 characters that Windows maps its own way, and in
// UTF-8 some ill-formed bytes). A record byte with bits 5-7 all set instead
// opens a quote that is never closed, followed by plain lines (a count byte,
// then per line a length byte and characters).
//
// Returns the empty string when the reader kept its contract, else the first
// rule broken: records in equals records out, in order and numbered, with the
// right fields, line numbers and errors, whatever the pieces.
std::string CheckRecordReader(std::span<const std::uint8_t> bytes);

// The stream form of the tool (lines "POSTAL<TAB>ADDRESS" on standard input)
// under arbitrary bytes. Byte 0, bits 0-1: what is shown (glyph line, data
// text, address number); the rest is standard input. Lines in must
// equal lines out, each the pipeline's result or empty with its message.
std::string CheckLineFilter(std::span<const std::uint8_t> bytes);

// What must come out for one record of a file written from a record list.
struct ExpectedRecord {
  std::uint64_t line = 0;
  std::vector<std::string> fields;
  bool fields_known = true; // false where ill-formed bytes or an open quote leave them to the reader
  kasutama_cli::RecordError error = kasutama_cli::RecordError::None;
  std::optional<bool> ended_by_cr; // unknown for a last record without a line break
};

struct WrittenFile {
  kasutama_cli::Encoding encoding = kasutama_cli::Encoding::Auto; // what the reader is told
  bool cp932 = false;                                             // how the file is encoded
  std::string bytes;
  std::vector<ExpectedRecord> records;
};

// The file a structured input (bit 3 of the header clear) describes.
WrittenFile WriteFile(std::span<const std::uint8_t> bytes);

} // namespace kasutama_fuzz
