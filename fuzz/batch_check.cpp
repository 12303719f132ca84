#include "fuzz/batch_check.h"

#include "cli/record_reader.h"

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
constexpr std::size_t kCp932Pieces = 27;
constexpr std::size_t kWellFormedPieces = 29;
constexpr std::size_t kAllPieces = std::size(kPieces);

constexpr std::string_view kPlainChars = "abc019 ,";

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

std::vector<std::string> SplitAtCommas(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.emplace_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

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
        const bool open = last_open && l + 1 == lines && !plain.empty();
        text += plain;
        if (!open) text += '\n';
        ExpectedRecord& next = expected.emplace_back();
        next.line = plain_line++;
        next.fields = SplitAtCommas(plain);
        if (!open) next.ended_by_cr = false;
      }
      file += text;
      return;
    }

    const int fields = (head & 7) + 1;
    bool ill_formed = false;
    bool blank = fields == 1;
    for (int f = 0; f < fields; ++f) {
      const std::uint8_t spec = in.Next();
      std::string encoded, utf8;
      for (int n = spec & 15; n > 0 && in.Has(); --n) {
        const std::size_t pick = in.Next() % pieces;
        encoded += cp932 ? kPieces[pick].cp932 : kPieces[pick].utf8;
        utf8 += kPieces[pick].utf8;
        ill_formed |= pick >= kWellFormedPieces;
      }
      const bool quoted = (spec & 16) || encoded.find_first_of(",\"\r\n") != std::string::npos;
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
      record.fields_known = false;
      record.error = RecordError::UndecodableBytes;
    }
    after_cr = end == kCr;
    line += CountBreaks(text);
    file += text;
  }
}

std::string Show(const std::vector<OwnedRecord>& records, std::size_t i) {
  if (i >= records.size()) return "(none)";
  const OwnedRecord& r = records[i];
  std::string out = "record " + std::to_string(r.number) + " line " + std::to_string(r.line) + " error " +
                    std::to_string(static_cast<int>(r.error)) + (r.ended_by_cr ? " cr" : "") + " fields";
  for (const std::string& f : r.fields)
    out += " [" + f + "]";
  return out;
}

WrittenFile Write(Bytes& in, int mode, bool bom) {
  WrittenFile written;
  written.cp932 = mode == 1 || mode == 3;
  written.encoding = mode == 0 ? Encoding::Utf8 : mode == 1 ? Encoding::Cp932 : Encoding::Auto;
  const std::size_t pieces = written.cp932 ? kCp932Pieces : mode == 0 ? kAllPieces : kWellFormedPieces;
  if (bom && !written.cp932) written.bytes = kBom;
  WriteRecords(in, written.cp932, pieces, written.bytes, written.records);
  return written;
}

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
        fields += " [" + f + "]";
      return where + "wrong fields, expected" + fields;
    }
    if (want.ended_by_cr && *want.ended_by_cr != got.ended_by_cr) return where + "wrong line-end style";
  }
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

} // namespace

WrittenFile WriteFile(std::span<const std::uint8_t> bytes) {
  Bytes in(bytes);
  const std::uint8_t header = in.Next();
  return Write(in, header & 3, (header & 4) != 0);
}

std::string CheckRecordReader(std::span<const std::uint8_t> bytes) {
  Bytes in(bytes);
  const std::uint8_t header = in.Next();
  const int mode = header & 3;
  const int cut = header >> 4;
  if (header & 8) return CheckRaw(in.Rest(), mode, cut);
  return CheckStructured(in, mode, (header & 4) != 0, cut);
}

} // namespace kasutama_fuzz
