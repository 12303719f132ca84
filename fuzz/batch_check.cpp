/*
 * Checks the record reader, the batch run and the line filter against arbitrary bytes, giving an
 * empty string or a description of the first mismatch. The leading byte picks the settings; what
 * follows is either taken as the file itself or read as a series of decisions from which a file is
 * built together with the records it must yield. Built files are compared record by record, raw
 * ones by rules that hold for any input and by a complete batch run. Splitting and UTF-8 decoding
 * are done again here with separate code, while expected barcodes come from MakeBarcode itself.
 */
#include "fuzz/batch_check.h"

#include "barcode/pipeline.h"
#include "cli/batch.h"
#include "cli/line_filter.h"
#include "cli/record_reader.h"
#include "fuzz/pipeline_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace kasutama_fuzz {

namespace {

using kasutama_cli::Encoding;
using kasutama_cli::Record;
using kasutama_cli::RecordError;
using kasutama_cli::RecordReader;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A copy that outlives the sink call, since the fields of a Record are valid only during it. The
// defaulted comparison lets two whole readings be compared with one !=.
struct OwnedRecord {
  std::uint64_t number = 0;
  std::uint64_t line = 0;
  std::vector<std::string> fields;
  RecordError error = RecordError::None;
  bool ended_by_cr = false;
  bool operator==(const OwnedRecord&) const = default;
};

// One character of a field in both encodings. The CP932 ones are those whose
// Windows mapping differs from plain Shift_JIS or that use an extension, and
// those whose trail byte is an ASCII character ("ソ" and "表" end in a backslash).
struct Piece {
  std::string_view utf8;
  std::string_view cp932;
};
// The order matters: a pick is taken modulo one of the counts below, so pieces valid in both
// encodings come first, then those for UTF-8 only, then the ill-formed ones. No UTF-8 form may
// begin with a trail byte, or it could complete a cut sequence before it and make the expected
// error wrong.
constexpr Piece kPieces[] = {
    {"0", "0"},
    {"1", "1"},
    {"9", "9"},
    {"A", "A"},
    {"z", "z"},
    {" ", " "},
    {"-", "-"},
    {"\t", "\t"},
    {",", ","},
    {"\"", "\""},
    {"\n", "\n"},
    {"\r\n", "\r\n"},
    {"\r", "\r"},
    {"丁", "\x92\x9a"},
    {"番", "\x94\xd4"},
    {"①", "\x87\x40"},
    {"～", "\x81\x60"},
    {"－", "\x81\x7c"},
    {"髙", "\xfb\xfc"},
    {"ｱ", "\xb1"},
    {"ー", "\x81\x5b"},
    {"ア", "\x83\x41"},
    {"ソ", "\x83\x5c"},
    {"表", "\x95\x5c"},
    {"∥", "\x81\x61"},
    {"￢", "\x81\xca"},
    {"＼", "\x81\x5f"},
    // UTF-8 only
    {"😀", {}},
    {"é", {}},
    // Ill-formed UTF-8: a stray lead, a lone byte, an overlong form, a
    // surrogate, past U+10FFFF, a cut sequence.
    {"\xff", {}},
    {"\xc3", {}},
    {"\xc0\xaf", {}},
    {"\xed\xa0\x80", {}},
    {"\xf4\x90\x80\x80", {}},
    {"\xe4\xb8", {}},
};
// 27 pieces exist in both encodings and two more only in UTF-8. A new piece has to go into its
// group and raise the counts that include it; kAllPieces follows the table by itself.
constexpr std::size_t kCp932Pieces = 27;
constexpr std::size_t kWellFormedPieces = 29;
constexpr std::size_t kAllPieces = std::size(kPieces);

// Holds no quote and no line break, so a line made from it is one record, split at its commas and
// unable to close an open quote.
constexpr std::string_view kPlainChars = "abc019 ,";

// Hands out the input as decisions. Past the end Next() gives 0 instead of failing, so loops that
// consume input need Has() or a fixed count to stop. The bytes are not copied and must outlive the
// object.
class Bytes {
public:
  explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Has() const { return pos_ < bytes_.size(); }
  std::uint8_t Next() { return Has() ? bytes_[pos_++] : 0; }
  std::span<const std::uint8_t> Rest() const { return bytes_.subspan(pos_); }

private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// A negative cut feeds the file in one call; otherwise cut chooses the largest piece, so 0 gives
// single bytes and 11 gives pieces of 1 to 8, as 11 % 8 = 3 and 2^3 = 8. decided may be null.
std::vector<OwnedRecord> Read(Encoding encoding, std::string_view file, int cut, Encoding* decided) {
  std::vector<OwnedRecord> out;
  RecordReader reader(encoding, [&out](const Record& r) {
    OwnedRecord& owned = out.emplace_back();
    owned.number = r.number;
    owned.line = r.line;
    owned.fields.assign(r.fields.begin(), r.fields.end());
    owned.error = r.error;
    owned.ended_by_cr = r.ended_by_cr;
  });
  if (cut < 0) {
    reader.Feed(file);
  } else {
    // Pieces of 1 to 2^(cut % 8) bytes, the same for the same input.
    const std::size_t most = std::size_t{1} << (cut % 8);
    std::uint32_t state = static_cast<std::uint32_t>(cut * 2654435761u + file.size());
    for (std::size_t at = 0; at < file.size();) {
      state = state * 1664525u + 1013904223u;
      const std::size_t size = std::min<std::size_t>(1 + (state >> 8) % most, file.size() - at);
      reader.Feed(file.substr(at, size));
      at += size;
    }
  }
  reader.Finish();
  if (reader.records() != out.size()) out.push_back({}); // a count that disagrees shows as a stray record
  if (decided) *decided = reader.encoding();
  return out;
}

// Line breaks in the way the reader counts lines: LF, CR LF and CR one each.
std::uint64_t CountBreaks(std::string_view text) {
  std::uint64_t breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') ++breaks;
    // A CR before an LF is left to the LF, so "a\r\nb\rc\n" has 3 breaks; a CR at the very end
    // counts.
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++breaks;
  }
  return breaks;
}

// Our own reading of UTF-8 well-formedness (no overlong forms, surrogates or
// values past U+10FFFF), independent of the one the reader uses.
bool IsWellFormedUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    // Bounds for the first trail byte alone, narrowed for four leads: E0 and F0 exclude overlong
    // forms, ED surrogates and F4 values past U+10FFFF. ED A0 80 fails because A0 is above 9F.
    unsigned low = 0x80, high = 0xBF;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      n = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 2;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 3;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    for (std::size_t k = 1; k <= n; ++k) {
      if (i + k >= s.size()) return false;
      const auto t = static_cast<unsigned char>(s[i + k]);
      if (t < (k == 1 ? low : 0x80) || t > (k == 1 ? high : 0xBF)) return false;
    }
    i += n + 1;
  }
  return true;
}

// Gives at least one field, also for an empty line, and keeps empty ones: "a,,b" is three fields
// and "a," is two.
std::vector<std::string> SplitAtCommas(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.emplace_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// The values index kBreaks and come from two bits of a record's first byte, so both lists must
// keep the same order and stay at four entries.
enum Break { kLf, kCrLf, kCr, kNone };
constexpr std::string_view kBreaks[] = {"\n", "\r\n", "\r", ""};

// Writes a file from the record list the bytes describe, and what the reader
// must give back for it.
void WriteRecords(Bytes& in, bool cp932, std::size_t pieces, std::string& file,
                  std::vector<ExpectedRecord>& expected) {
  std::uint64_t line = 1 + CountBreaks(file);
  bool after_cr = false;
  while (in.Has()) {
    const std::uint8_t head = in.Next();
    ExpectedRecord& record = expected.emplace_back();
    record.line = line;
    std::string text;

    // Taken for head bytes from 0xE0 up. This record and its lines must be the last of the file,
    // since a quote in a later record would close the open one; hence the return.
    if ((head >> 5) == 7) {
      // A quote that never closes, then plain lines that must come out as records.
      for (int i = 0; i < (head & 3); ++i)
        text += "x,";
      text += '"';
      for (int n = in.Next() % 16; n > 0; --n)
        text += kPlainChars[in.Next() % kPlainChars.size()];
      text += '\n';
      record.fields_known = false;
      record.error = RecordError::UnterminatedQuote;
      record.ended_by_cr = false;
      const int lines = in.Next() % 8;
      const bool last_open = (head & 4) != 0;
      std::uint64_t plain_line = line + 1;
      for (int l = 0; l < lines; ++l) {
        std::string plain;
        for (int n = in.Next() % 16; n > 0; --n)
          plain += kPlainChars[in.Next() % kPlainChars.size()];
        // The last line may go without its break only if it has text: an empty one would add
        // nothing to the file, yet a record would be expected.
        const bool open = last_open && l + 1 == lines && !plain.empty();
        text += plain;
        if (!open) text += '\n';
        // This may move the vector's elements, so the reference record is no longer valid from
        // here on.
        ExpectedRecord& next = expected.emplace_back();
        next.line = plain_line++;
        next.fields = SplitAtCommas(plain);
        if (!open) next.ended_by_cr = false;
      }
      file += text;
      return;
    }

    // For a head of 0x0A this is (10 & 7) + 1 = 3 fields, and (10 >> 3) & 3 = 1 later chooses CR
    // LF.
    const int fields = (head & 7) + 1;
    bool ill_formed = false;
    // Stays true while the record would write nothing but its break: one field, empty and
    // unquoted. A quoted empty field is two characters and does not count.
    bool blank = fields == 1;
    for (int f = 0; f < fields; ++f) {
      const std::uint8_t shape = in.Next();
      std::string encoded, utf8;
      for (int n = shape & 15; n > 0 && in.Has(); --n) {
        const std::size_t pick = in.Next() % pieces;
        encoded += cp932 ? kPieces[pick].cp932 : kPieces[pick].utf8;
        utf8 += kPieces[pick].utf8;
        ill_formed |= pick >= kWellFormedPieces;
      }
      // Bit 4 of shape quotes a field that may not need it. The search runs over encoded bytes,
      // also for CP932: comma, quote, CR and LF lie below 0x40, where its trail bytes start, so
      // none is found inside a character.
      const bool quoted = (shape & 16) || encoded.find_first_of(",\"\r\n") != std::string::npos;
      blank = blank && encoded.empty() && !quoted;
      if (f > 0) text += ',';
      if (quoted) {
        text += '"';
        for (char c : encoded) {
          text += c;
          if (c == '"') text += '"';
        }
        text += '"';
      } else {
        text += encoded;
      }
      record.fields.push_back(std::move(utf8));
    }
    Break end = static_cast<Break>((head >> 3) & 3);
    if (end == kNone && (in.Has() || blank))
      end = kLf;                                    // only the last record may end the file, and not blank
    if (end == kLf && blank && after_cr) end = kCr; // CR then LF would be one CR LF break
    text += kBreaks[end];
    if (end != kNone) record.ended_by_cr = end != kLf;
    if (ill_formed) {
      // How the bad bytes turn into U+FFFD is not predicted here, so the fields are left out of
      // the comparison and the error stands for them.
      record.fields_known = false;
      record.error = RecordError::UndecodableBytes;
    }
    after_cr = end == kCr;
    // Breaks inside quoted fields count too. Adding them up text by text is right because no text
    // starts with an LF after one that ended in CR.
    line += CountBreaks(text);
    file += text;
  }
}

// Control bytes as \xNN, so that a message shows them and is never cut at a NUL.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Accepts an index past the end, so a caller can build its message before it has checked the
// range.
std::string Show(const std::vector<OwnedRecord>& records, std::size_t i) {
  if (i >= records.size()) return "(none)";
  const OwnedRecord& r = records[i];
  std::string out = "record " + std::to_string(r.number) + " line " + std::to_string(r.line) + " error " +
                    std::to_string(static_cast<int>(r.error)) + (r.ended_by_cr ? " cr" : "") + " fields";
  for (const std::string& f : r.fields)
    out += " [" + Escape(f) + "]";
  return out;
}

// Mode 0 is UTF-8 and 1 CP932, both stated to the reader; 2 and 3 are the same two left for Auto
// to find. Ill-formed pieces occur in mode 0 alone, because under Auto they could tip the choice
// towards CP932.
WrittenFile Write(Bytes& in, int mode, bool bom) {
  WrittenFile written;
  written.cp932 = mode == 1 || mode == 3;
  written.encoding = mode == 0 ? Encoding::Utf8 : mode == 1 ? Encoding::Cp932 : Encoding::Auto;
  const std::size_t pieces = written.cp932 ? kCp932Pieces : mode == 0 ? kAllPieces : kWellFormedPieces;
  if (bom && !written.cp932) written.bytes = kBom;
  WriteRecords(in, written.cp932, pieces, written.bytes, written.records);
  return written;
}

std::string CheckBatchRun(Encoding encoding, const std::string& file, int cut,
                          const std::vector<OwnedRecord>& records_in);

std::string CheckStructured(Bytes& in, int mode, bool bom, int cut) {
  const WrittenFile written = Write(in, mode, bom);
  const Encoding encoding = written.encoding;
  const std::string& file = written.bytes;
  const std::vector<ExpectedRecord>& expected = written.records;
  const bool cp932 = written.cp932;

  Encoding decided = Encoding::Auto;
  const std::vector<OwnedRecord> whole = Read(encoding, file, -1, &decided);
  const std::vector<OwnedRecord> cut_up = Read(encoding, file, cut, nullptr);
  if (cut_up != whole) return "the records changed with the pieces the file was fed in";
  if (whole.size() != expected.size())
    return std::to_string(expected.size()) + " records in, " + std::to_string(whole.size()) + " out";
  for (std::size_t i = 0; i < whole.size(); ++i) {
    const OwnedRecord& got = whole[i];
    const ExpectedRecord& want = expected[i];
    const std::string where = "record " + std::to_string(i + 1) + ": " + Show(whole, i) + ": ";
    if (got.number != i + 1) return where + "wrong number";
    if (got.line != want.line) return where + "wrong line, expected " + std::to_string(want.line);
    if (got.error != want.error) return where + "wrong error, expected " + std::to_string(int(want.error));
    if (want.fields_known && got.fields != want.fields) {
      std::string fields;
      for (const std::string& f : want.fields)
        fields += " [" + Escape(f) + "]";
      return where + "wrong fields, expected" + fields;
    }
    if (want.ended_by_cr && *want.ended_by_cr != got.ended_by_cr) return where + "wrong line-end style";
  }
  // The right answer is never ambiguous: no CP932 piece starts with a byte that can lead a UTF-8
  // sequence, 0xC2 to 0xF4, and Auto files hold no ill-formed UTF-8.
  if (encoding == Encoding::Auto) {
    // Only a byte above ASCII lets it decide.
    bool any_high = false;
    for (char c : file)
      any_high |= static_cast<unsigned char>(c) >= 0x80;
    if (any_high && decided != (cp932 ? Encoding::Cp932 : Encoding::Utf8))
      return "auto chose the wrong encoding";
  }
  return {};
}

std::string CheckRaw(std::span<const std::uint8_t> rest, int mode, int cut) {
  const Encoding encoding = mode == 0 ? Encoding::Utf8 : mode == 1 ? Encoding::Cp932 : Encoding::Auto;
  const std::string file(rest.begin(), rest.end());
  const std::vector<OwnedRecord> whole = Read(encoding, file, -1, nullptr);
  const std::vector<OwnedRecord> cut_up = Read(encoding, file, cut, nullptr);
  if (cut_up != whole) return "the records changed with the pieces the file was fed in";
  std::uint64_t last_line = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (whole[i].number != i + 1) return "records not numbered 1, 2, 3...: " + Show(whole, i);
    if (whole[i].line <= last_line) return "line numbers not increasing: " + Show(whole, i);
    last_line = whole[i].line;
  }
  if (!whole.empty() && whole[0].line != 1) return "the first record is not on line 1";
  if (last_line > CountBreaks(file) + 1) return "a record on a line past the end of the file";

  if (std::string failure = CheckBatchRun(encoding, file, cut, whole); !failure.empty()) return failure;

  // UTF-8 without quotes: every physical line is one record, split at commas.
  if (mode != 0 || file.find('"') != std::string::npos) return {};
  std::string_view text = file;
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  std::size_t index = 0;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    const std::string where = "line " + std::to_string(index + 1) + ": " + Show(whole, index) + ": ";
    if (index >= whole.size()) return where + "no record for it";
    const OwnedRecord& got = whole[index];
    if (got.line != index + 1) return where + "wrong line";
    if (IsWellFormedUtf8(line)) {
      if (got.error != RecordError::None) return where + "error on well-formed text";
      if (got.fields != SplitAtCommas(line)) return where + "fields not the text split at commas";
    } else if (got.error != RecordError::UndecodableBytes) {
      return where + "ill-formed text not reported";
    }
    if (end == std::string_view::npos) {
      text = {};
    } else {
      if (got.ended_by_cr != (text[end] == '\r')) return where + "wrong line-end style";
      text.remove_prefix(end + (text.substr(end).starts_with("\r\n") ? 2 : 1));
    }
    ++index;
  }
  if (whole.size() != index)
    return std::to_string(index) + " lines in, " + std::to_string(whole.size()) + " records out";
  return {};
}

// UTF-8 to UTF-16 for well-formed text, our own, for recomputing barcodes.
std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t k = 1; k < n && i + k < s.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    if (c >= 0x10000) {
      // U+1F600 gives 0xF600 after the subtraction: the upper ten bits make D83D, the lower ten
      // DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += n;
  }
  return out;
}

std::string ToAscii(std::u16string_view s) {
  return {s.begin(), s.end()};
}

// A FILE that writes to memory through open_memstream, which keeps the addresses of data_ and
// size_; a copy would leave it pointing into the wrong object, so copying is off.
class Stream {
public:
  Stream() : file_(open_memstream(&data_, &size_)) {}
  ~Stream() {
    if (file_) std::fclose(file_);
    std::free(data_);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  std::FILE* get() const { return file_; }
  // Pointer and size are only up to date after a flush or close, so the stream is closed before
  // they are read. Call it once; file_ is cleared so that the destructor does not close it again.
  std::string Take() {
    std::fclose(file_);
    file_ = nullptr;
    return {data_, size_};
  }

private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  // Has to stay last: members are initialised in order of declaration, and the initialisers of
  // data_ and size_ must run before open_memstream gets their addresses.
  std::FILE* file_;
};

// The whole batch run on the file: one output record for every input record,
// each the input's fields followed by the four barcode columns, and the
// barcode the one the pipeline makes from the chosen columns.
std::string CheckBatchRun(Encoding encoding, const std::string& file, int cut,
                          const std::vector<OwnedRecord>& records_in) {
  // The settings follow from cut, 0 to 15: 13 gives Header::Yes (13 % 3 = 1), two postal columns
  // (bit 2) and CP932 output (bit 3).
  kasutama_cli::BatchOptions options;
  options.input_encoding = encoding;
  options.quiet = true;
  options.header = cut % 3 == 0   ? kasutama_cli::Header::No
                   : cut % 3 == 1 ? kasutama_cli::Header::Yes
                                  : kasutama_cli::Header::Auto;
  const bool two_boxes = (cut & 4) != 0;
  if (two_boxes) options.postal = {kasutama_cli::Column{"", 1}, kasutama_cli::Column{"", 2}};
  options.address = kasutama_cli::Column{"", two_boxes ? 3u : 2u};
  options.output_cp932 = (cut & 8) != 0;

  // fmemopen may refuse a buffer of size 0, so an empty file is read from /dev/null. The buffer is
  // opened for reading only, so nothing is written through the const_cast.
  std::FILE* in = file.empty() ? std::fopen("/dev/null", "rb")
                               : fmemopen(const_cast<char*>(file.data()), file.size(), "rb");
  if (!in) return "cannot open the input in memory";
  Stream out, err;
  const int status = kasutama_cli::RunBatch(options, "-", in, out.get(), err.get());
  std::fclose(in);
  const std::string written = out.Take();
  const std::string messages = err.Take();
  if (status != kasutama_cli::kBatchAllMade && status != kasutama_cli::kBatchSomeFailed)
    return "batch: exit status " + std::to_string(status) + ": " + Escape(messages);

  const std::vector<OwnedRecord> records_out =
      Read(options.output_cp932 ? Encoding::Cp932 : Encoding::Utf8, written, -1, nullptr);
  if (records_out.size() != records_in.size())
    return "batch: " + std::to_string(records_in.size()) + " records in, " +
           std::to_string(records_out.size()) + " out";
  std::size_t failed = 0;
  for (std::size_t i = 0; i < records_in.size(); ++i) {
    const OwnedRecord& a = records_in[i];
    const OwnedRecord& b = records_out[i];
    const std::string where = "batch, record " + std::to_string(i + 1) + ": " + Show(records_out, i) + ": ";
    if (b.error != RecordError::None) return where + "output that does not read back cleanly";
    if (b.fields.size() != a.fields.size() + 4) return where + "not the input's fields and four more";
    // Not compared for CP932 output, where characters without a CP932 form cannot come back
    // unchanged.
    if (!options.output_cp932) {
      std::vector<std::string> own(b.fields.begin(),
                                   b.fields.begin() + static_cast<std::ptrdiff_t>(a.fields.size()));
      // A first field that begins with U+FEFF makes the output begin with what
      // reads back as a byte order mark.
      if (i == 0 && a.fields[0].starts_with(kBom) && own[0] == a.fields[0].substr(kBom.size()))
        own[0] = a.fields[0];
      if (own != a.fields) return where + "the record's own fields changed";
    }
    const std::string& number = b.fields[a.fields.size()];
    const std::string& data = b.fields[a.fields.size() + 1];
    const std::string& glyphs = b.fields[a.fields.size() + 2];
    const std::string& error = b.fields[a.fields.size() + 3];
    // Under Auto either outcome is accepted: the first record is taken as a header when it ends in
    // the four column names. It is not counted or checked further.
    if (i == 0 && number == "address_number" && data == "barcode_data" && glyphs == "glyph_line" &&
        error == "error") {
      if (options.header == kasutama_cli::Header::No) return where + "a header row where there is none";
      continue;
    }
    if (i == 0 && options.header == kasutama_cli::Header::Yes)
      return where + "the header row not kept as one";
    // An error does not end the checks: a record may carry both an error and a barcode, which must
    // then be right as well.
    if (!error.empty()) ++failed;
    if (a.error != RecordError::None && error.empty()) return where + "the reader's error not reported";
    if (glyphs.empty()) {
      if (error.empty()) return where + "neither a barcode nor an error";
      continue;
    }
    if (std::string f = CheckGlyphLine(ToUtf16(glyphs), ToUtf16(data)); !f.empty()) return where + f;
    if (std::string f = CheckAddressNumber(ToUtf16(number)); !f.empty()) return where + f;
    // Built from the input's fields as the reader gave them. at() throws if a barcode was made
    // although a chosen column is missing.
    std::string postal;
    for (const auto& column : options.postal)
      postal += a.fields.at(column.number - 1);
    const cu_main::Barcode barcode =
        cu_main::MakeBarcode(ToUtf16(postal), ToUtf16(a.fields.at(options.address.number - 1)));
    if (ToAscii(barcode.glyph_line) != glyphs || ToAscii(barcode.address_number) != number ||
        ToAscii(barcode.data_text) != data)
      return where + "not the barcode of the chosen columns";
  }
  // Only "record " at the start of a line is a report; the same word further along a message is
  // passed over.
  std::size_t reported = 0;
  for (std::size_t at = 0; (at = messages.find("record ", at)) != std::string::npos; ++at)
    if (at == 0 || messages[at - 1] == '\n') ++reported;
  if (reported != failed)
    return "batch: " + std::to_string(failed) + " records failed, " + std::to_string(reported) + " reported";
  if ((status == kasutama_cli::kBatchSomeFailed) != (failed > 0)) return "batch: wrong exit status";
  return {};
}

} // namespace

// Reads mode and byte order mark from the same bits as CheckRecordReader, so for input with bit 3
// clear it gives the very file that is checked there.
WrittenFile WriteFile(std::span<const std::uint8_t> bytes) {
  Bytes in(bytes);
  const std::uint8_t header = in.Next();
  return Write(in, header & 3, (header & 4) != 0);
}

std::string CheckLineFilter(std::span<const std::uint8_t> bytes) {
  Bytes in(bytes);
  const std::uint8_t header = in.Next();
  const int shown = (header & 3) % 3;
  const auto show = static_cast<kasutama_cli::Show>(shown);
  const std::string input(in.Rest().begin(), in.Rest().end());

  // What must come out: one line per line in, split at LF only.
  std::string want_out, want_err;
  bool want_ok = true;
  std::string_view rest = input;
  for (std::size_t number = 1; !rest.empty(); ++number) {
    // A CR inside a line is no break here: "a\rb\n" is one line. A final LF starts no further
    // line.
    const std::size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
    if (number == 1 && line.starts_with(kBom)) line.remove_prefix(kBom.size());
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::string reason;
    if (!IsWellFormedUtf8(line)) {
      reason = "invalid UTF-8";
    } else {
      // Only the first tab splits; later ones belong to the address. Without a tab the whole line
      // is the postal code and the address is empty.
      const std::size_t tab = line.find('\t');
      const std::string_view postal = line.substr(0, tab);
      const std::string_view address =
          tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
      const cu_main::Barcode barcode = cu_main::MakeBarcode(ToUtf16(postal), ToUtf16(address));
      if (barcode.postal_code_missing) {
        reason = "７桁の郵便番号を入力してください";
      } else {
        want_out += ToAscii(shown == 0   ? barcode.glyph_line
                            : shown == 1 ? barcode.data_text
                                         : barcode.address_number);
      }
    }
    // Written for a failed line as well, which keeps output line n beside input line n.
    want_out += '\n';
    if (!reason.empty()) {
      want_ok = false;
      want_err += "line " + std::to_string(number) + ": " + reason + "\n";
    }
  }

  std::FILE* file = input.empty() ? std::fopen("/dev/null", "rb")
                                  : fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
  if (!file) return "cannot open the input in memory";
  Stream out, err;
  const bool ok = kasutama_cli::FilterLines(file, out.get(), err.get(), show);
  std::fclose(file);
  const std::string got_out = out.Take();
  const std::string got_err = err.Take();
  if (got_out != want_out) {
    const auto lines = [](const std::string& s) {
      return std::to_string(std::count(s.begin(), s.end(), '\n'));
    };
    std::size_t at = 0;
    while (at < got_out.size() && at < want_out.size() && got_out[at] == want_out[at])
      ++at;
    return "lines: " + lines(want_out) + " expected, " + lines(got_out) +
           " written; first difference at byte " + std::to_string(at);
  }
  if (got_err != want_err)
    return "messages differ: got " + Escape(got_err.substr(0, 300)) + " expected " +
           Escape(want_err.substr(0, 300));
  if (ok != want_ok) return "wrong result";
  return {};
}

// Header bits 0 and 1 are the mode, bit 2 the byte order mark, bit 3 raw input and the upper four
// the cut: 0x5A is raw input under Auto with cut 5. Raw input ignores bit 2.
std::string CheckRecordReader(std::span<const std::uint8_t> bytes) {
  Bytes in(bytes);
  const std::uint8_t header = in.Next();
  const int mode = header & 3;
  const int cut = header >> 4;
  if (header & 8) return CheckRaw(in.Rest(), mode, cut);
  return CheckStructured(in, mode, (header & 4) != 0, cut);
}

} // namespace kasutama_fuzz
