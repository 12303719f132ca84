// `kasutama-cli batch`: an address list in, the same list out with the barcode
// columns appended, one output record for every input record.
#pragma once

#include "barcode/pipeline.h"
#include "cli/record_reader.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kasutama_cli {

// A column given by its header name or by its number from 1.
struct Column {
  std::string name;       // empty when given by number
  std::size_t number = 0; // from 1; resolved from the header when given by name

  // "3" is column 3; anything else is a header name.
  static Column Parse(const std::string& text);
  std::string Label() const;
};

enum class Header { Auto, Yes, No };

struct BatchOptions {
  Encoding input_encoding = Encoding::Auto;
  bool output_cp932 = false;
  std::vector<Column> postal{Column{"", 1}}; // joined in this order, as the window joins its two boxes
  Column address{"", 2};
  Header header = Header::Auto;
  bool quiet = false;
  // Called for each record that made a barcode, with its number; returns an
  // error text, or "" when fine. Unset when nothing is drawn.
  std::function<std::string(const cu_main::Barcode&, std::uint64_t number)> on_barcode;
};

inline constexpr int kBatchAllMade = 0;
inline constexpr int kBatchSomeFailed = 1;
inline constexpr int kBatchUsageError = 2;

// Reads `path` ("-" or empty: `in`) and writes the list to `out`, one message per
// failed record to `err`. Returns the exit status.
int RunBatch(const BatchOptions& options, const std::string& path, std::FILE* in, std::FILE* out,
             std::FILE* err);

} // namespace kasutama_cli
