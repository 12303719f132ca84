#include "cli/record_reader.h"

#include <csv.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kasutama_cli {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
// How much text after the first non-ASCII byte decides between UTF-8 and CP932.
constexpr std::size_t kSniffBytes = 64 * 1024;
// ICU's name for the Windows code page 932 table (NEC and IBM extensions included).
constexpr const char* kCp932Converter = "windows-31j";

bool IsAscii(std::string_view s) {
  unsigned char bits = 0;
  for (char c : s)
    bits |= static_cast<unsigned char>(c);
  return bits < 0x80;
}

std::size_t FirstNonAscii(std::string_view s) {
  const auto* it =
      std::find_if(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return it == s.end() ? std::string_view::npos : static_cast<std::size_t>(it - s.begin());
}

// Walks `s` as UTF-8; when `fixed` is given, it receives the text with every
// ill-formed sequence replaced by U+FFFD. True when there was none.
bool CheckUtf8(std::string_view s, std::string* fixed) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  const auto length = static_cast<int32_t>(s.size());
  bool clean = true;
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      if (!fixed) return false;
      clean = false;
      fixed->append(kReplacementUtf8);
    } else if (fixed) {
      fixed->append(s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
  }
  return clean;
}

// The encoding of a stretch of text that starts at its first non-ASCII byte.
// `cut` says that more text follows, so a sequence cut at the end is fine.
Encoding GuessEncoding(std::string_view sample, bool cut) {
  if (cut) {
    // Drop an incomplete sequence at the end: a lead byte with fewer trail bytes than it needs.
    for (std::size_t back = 1; back <= 3 && back <= sample.size(); ++back) {
      const auto b = static_cast<uint8_t>(sample[sample.size() - back]);
      if (U8_IS_TRAIL(b)) continue;
      if (U8_IS_LEAD(b) && static_cast<std::size_t>(U8_COUNT_TRAIL_BYTES(b)) >= back)
        sample.remove_suffix(back);
      break;
    }
  }
  return CheckUtf8(sample, nullptr) ? Encoding::Utf8 : Encoding::Cp932;
}

int NotSpace(unsigned char) {
  return 0;
}

// Length of the line piece at the start of `bytes`: up to and including the first
// CR or LF, or all of it.
std::size_t LineBreakEnd(std::string_view bytes) {
  const char* begin = bytes.data();
  const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', bytes.size()));
  const std::size_t before_lf = lf ? static_cast<std::size_t>(lf - begin) : bytes.size();
  // A CR, if any, is most often the byte just before the LF.
  if (const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', before_lf)))
    return static_cast<std::size_t>(cr - begin) + 1;
  return lf ? before_lf + 1 : bytes.size();
}

} // namespace

std::string_view Describe(RecordError error) {
  switch (error) {
  case RecordError::None: return "";
  case RecordError::UndecodableBytes: return "undecodable bytes";
  case RecordError::UnterminatedQuote: return "unterminated quote";
  }
  return "";
}

struct RecordReader::Impl {
  Impl(Encoding wanted, Sink record_sink) : encoding(wanted), sink(std::move(record_sink)) {
    bom_checked = encoding == Encoding::Cp932;
    InitParser();
  }
  ~Impl() {
    csv_free(&parser);
    if (cp932) ucnv_close(cp932);
    if (utf8) ucnv_close(utf8);
  }

  void InitParser() {
    csv_init(&parser, 0);
    // Spaces are data: an address field keeps what the list holds.
    csv_set_space_func(&parser, NotSpace);
  }

  bool Sniffing() const { return !bom_checked || encoding == Encoding::Auto; }

  void Feed(std::string_view bytes) {
    if (finished) return;
    if (Sniffing()) {
      held.append(bytes);
      Sift(false);
    } else {
      Decode(bytes, false);
    }
  }

  // Holds back the start of the input until the BOM and the encoding are known.
  void Sift(bool at_end) {
    if (!bom_checked) {
      if (!at_end && held.size() < kBom.size() && kBom.starts_with(held)) return;
      bom_checked = true;
      if (held.starts_with(kBom)) {
        held.erase(0, kBom.size());
        if (encoding == Encoding::Auto) encoding = Encoding::Utf8;
      }
    }
    if (encoding == Encoding::Auto) {
      // ASCII reads the same in both encodings, so it need not wait.
      const std::size_t first = FirstNonAscii(held);
      if (first == std::string_view::npos) {
        Parse(held);
        held.clear();
        return;
      }
      if (first > 0) {
        Parse(std::string_view(held).substr(0, first));
        held.erase(0, first);
      }
      if (!at_end && held.size() <= kSniffBytes) return;
      const bool cut = held.size() > kSniffBytes;
      encoding = GuessEncoding(std::string_view(held).substr(0, kSniffBytes), cut);
    }
    Decode(held, at_end);
    held.clear();
    held.shrink_to_fit();
  }

  // CP932 is decoded to UTF-8 before the CSV parser sees it: its trail bytes are
  // never a quote, comma, CR or LF, and ICU leaves an ASCII byte after a bad lead
  // byte alone, so the fields come out the same as if each were decoded alone.
  void Decode(std::string_view bytes, bool flush) {
    if (encoding != Encoding::Cp932) {
      Parse(bytes);
      return;
    }
    if (!OpenCp932()) {
      ++decode_errors;
      Parse(std::string(bytes.size(), '?'));
      return;
    }
    const char* source = bytes.data();
    const char* const source_end = source + bytes.size();
    decoded_chunk.resize(std::max<std::size_t>(bytes.size() * 2, 4096));
    for (;;) {
      char* target = decoded_chunk.data();
      UErrorCode status = U_ZERO_ERROR;
      ucnv_convertEx(utf8, cp932, &target, decoded_chunk.data() + decoded_chunk.size(), &source, source_end,
                     pivot, &pivot_source, &pivot_target, pivot + kPivotSize, false, flush, &status);
      Parse(std::string_view(decoded_chunk.data(), static_cast<std::size_t>(target - decoded_chunk.data())));
      if (status != U_BUFFER_OVERFLOW_ERROR) break;
    }
  }

  bool OpenCp932() {
    if (cp932) return true;
    UErrorCode status = U_ZERO_ERROR;
    cp932 = ucnv_open(kCp932Converter, &status);
    utf8 = ucnv_open("UTF-8", &status);
    if (U_SUCCESS(status))
      ucnv_setToUCallBack(cp932, ReplaceUndecodable, &decode_errors, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
      if (cp932) ucnv_close(cp932);
      if (utf8) ucnv_close(utf8);
      cp932 = utf8 = nullptr;
      return false;
    }
    pivot_source = pivot_target = pivot;
    return true;
  }

  // Writes U+FFFD for bytes that do not decode, and counts them. (ICU's own
  // substitute for this table is U+001A, which is a character a field could hold.)
  static void ReplaceUndecodable(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                                 UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) return;
    ++*static_cast<std::uint64_t*>(const_cast<void*>(context));
    *status = U_ZERO_ERROR;
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
  }

  // Feeds the parser one line piece at a time (each piece ends at a CR or LF), so
  // that the reader knows the line a record starts on and its raw bytes.
  void Parse(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t length = LineBreakEnd(bytes);
      const std::string_view piece = bytes.substr(0, length);
      bytes.remove_prefix(length);
      const char last = piece.back();
      const bool lone_break = length == 1 && (last == '\r' || last == '\n');
      if (!open) {
        if (lone_break) {
          // A blank line, unless it is the LF of a CR LF.
          if (!(last == '\n' && last_byte == '\r')) EmitBlankLine(last == '\r');
        } else {
          open = true;
          record_line = line;
          if (recovering) record_start = static_cast<std::size_t>(piece.data() - recovery.data());
        }
      }
      if (open) {
        csv_parse(&parser, piece.data(), piece.size(), OnField, OnRow, this);
        // Kept only while the record is open, for RecoverFromOpenQuote.
        if (open) raw_record.append(piece);
        if (open && recovering && (last == '\r' || last == '\n')) {
          const auto end = static_cast<std::size_t>(piece.data() + piece.size() - recovery.data());
          if (end >= closing_limit) {
            unterminated_at = record_start; // no quote closes this record: recover it at once
            return;
          }
        }
      }
      const char before = length > 1 ? piece[length - 2] : last_byte;
      if (last == '\r' || (last == '\n' && before != '\r')) ++line;
      last_byte = last;
    }
  }

  void Finish() {
    if (finished) return;
    if (Sniffing()) {
      Sift(true);
    } else {
      Decode(std::string_view("", 0), true); // a lead byte at the very end
    }
    finished = true;
    while (open) {
      csv_set_opts(&parser, CSV_STRICT | CSV_STRICT_FINI);
      const int result = csv_fini(&parser, OnField, OnRow, this);
      csv_set_opts(&parser, 0);
      if (result == 0) break;
      RecoverFromOpenQuote();
    }
  }

  // The open record runs to the end of the input: give it its first line only,
  // marked, and read the lines after it again. Another quote may open there and
  // never close either; rather than parse to the end and start over for each,
  // which is quadratic, a quoted field still open at a line break is known to be
  // unterminated when no closing quote follows that line break anywhere.
  void RecoverFromOpenQuote() {
    recovery = std::move(raw_record);
    raw_record.clear();
    closing_limit = ClosingLimit(recovery);
    recovering = true;
    std::size_t from = 0;
    for (;;) {
      const std::size_t next = CloseAsUnterminated(from);
      unterminated_at = std::string::npos;
      Parse(std::string_view(recovery).substr(next));
      if (unterminated_at == std::string::npos) break;
      from = unterminated_at;
    }
    recovering = false;
  }

  // Inside a quoted field, the field closes at the first run of quotes of odd
  // length that is followed by a comma, a line break or the end (an even run is
  // escaped quotes; a quote before any other character is taken literally). So a
  // field that is open at position p closes exactly when such a run starts at or
  // after p, when p is not inside a run of quotes. Returns one past the start of
  // the last such run, 0 when there is none: open at p closes iff p < the result.
  static std::size_t ClosingLimit(std::string_view text) {
    std::size_t limit = 0;
    for (std::size_t i = 0; i < text.size();) {
      if (text[i] != '"') {
        ++i;
        continue;
      }
      const std::size_t run = i;
      while (i < text.size() && text[i] == '"')
        ++i;
      const bool odd = (i - run) % 2 == 1;
      if (odd && (i == text.size() || text[i] == ',' || text[i] == '\r' || text[i] == '\n')) limit = run + 1;
    }
    return limit;
  }

  // Emits the record that starts at `from` in the recovery text as its first line
  // only, marked as an unterminated quote; returns where the line after it starts.
  std::size_t CloseAsUnterminated(std::size_t from) {
    const std::string_view rest = std::string_view(recovery).substr(from);
    raw_record.clear();
    csv_free(&parser);
    InitParser();
    field_count = 0;

    const std::size_t stop = std::min(rest.find_first_of("\r\n"), rest.size());
    std::size_t next = stop;
    if (next < rest.size()) next += rest.compare(next, 2, "\r\n") == 0 ? 2 : 1;

    pending_error = RecordError::UnterminatedQuote;
    last_ended_by_cr = stop < rest.size() && rest[stop] == '\r';
    csv_parse(&parser, rest.data(), stop, OnField, OnRow, this);
    csv_fini(&parser, OnField, OnRow, this);
    pending_error = RecordError::None;
    last_ended_by_cr = false;

    line = record_line + 1;
    last_byte = next > 0 ? rest[next - 1] : 0;
    return from + next;
  }

  static void OnField(void* data, std::size_t length, void* self) {
    auto* impl = static_cast<Impl*>(self);
    if (impl->field_count == impl->raw_fields.size()) impl->raw_fields.emplace_back();
    std::string& field = impl->raw_fields[impl->field_count++];
    if (length == 0) {
      field.clear();
    } else {
      field.assign(static_cast<const char*>(data), length);
    }
  }

  static void OnRow(int terminator, void* self) {
    auto* impl = static_cast<Impl*>(self);
    impl->Emit(terminator == -1 ? impl->last_ended_by_cr : terminator == '\r');
    impl->open = false;
    impl->raw_record.clear();
  }

  void EmitBlankLine(bool ended_by_cr) {
    record_line = line;
    field_count = 0;
    OnField(nullptr, 0, this);
    Emit(ended_by_cr);
  }

  void Emit(bool ended_by_cr) {
    RecordError error = pending_error;
    views.resize(field_count);
    if (decoded.size() < field_count) decoded.resize(field_count);
    for (std::size_t i = 0; i < field_count; ++i) {
      const std::string_view raw = raw_fields[i];
      if (encoding == Encoding::Cp932 && decode_errors == 0) {
        views[i] = raw; // already UTF-8, and nothing failed to decode
        continue;
      }
      if (IsAscii(raw)) {
        views[i] = raw;
        continue;
      }
      bool clean = true;
      if (encoding == Encoding::Cp932) {
        // Decoding wrote U+FFFD for each undecodable byte; CP932 has no such character itself.
        clean = decode_errors == 0 || raw.find(kReplacementUtf8) == std::string_view::npos;
        views[i] = raw;
      } else if (CheckUtf8(raw, nullptr)) {
        views[i] = raw;
      } else {
        decoded[i].clear();
        CheckUtf8(raw, &decoded[i]);
        views[i] = decoded[i];
        clean = false;
      }
      if (!clean && error == RecordError::None) error = RecordError::UndecodableBytes;
    }
    field_count = 0;
    Record record;
    record.number = ++count;
    record.line = record_line;
    record.fields = views;
    record.error = error;
    record.ended_by_cr = ended_by_cr;
    sink(record);
  }

  Encoding encoding;
  Sink sink;
  csv_parser parser{};
  UConverter* cp932 = nullptr;
  UConverter* utf8 = nullptr;
  static constexpr int kPivotSize = 16384;
  UChar pivot[kPivotSize];
  UChar* pivot_source = pivot;
  UChar* pivot_target = pivot;
  std::string decoded_chunk;
  std::uint64_t decode_errors = 0;

  bool bom_checked = false;
  bool finished = false;
  std::string held; // start of the input while the BOM or the encoding is open

  bool open = false;      // a record has begun and not yet ended
  std::string raw_record; // its bytes as they came
  std::uint64_t record_line = 1;
  std::uint64_t line = 1; // line of the next byte
  char last_byte = 0;
  bool last_ended_by_cr = false;
  RecordError pending_error = RecordError::None;

  // While an unterminated quote is being recovered from: the rest of the input.
  bool recovering = false;
  std::string recovery;
  std::size_t closing_limit = 0; // see ClosingLimit
  std::size_t record_start = 0;  // offset of the open record in `recovery`
  std::size_t unterminated_at = std::string::npos;

  std::vector<std::string> raw_fields; // fields of the open record, undecoded
  std::size_t field_count = 0;
  std::vector<std::string> decoded;
  std::vector<std::string_view> views;
  std::uint64_t count = 0;
};

RecordReader::RecordReader(Encoding encoding, Sink sink)
    : impl_(std::make_unique<Impl>(encoding, std::move(sink))) {}
RecordReader::~RecordReader() = default;
void RecordReader::Feed(std::string_view bytes) {
  impl_->Feed(bytes);
}
void RecordReader::Finish() {
  impl_->Finish();
}
Encoding RecordReader::encoding() const {
  return impl_->encoding;
}
std::uint64_t RecordReader::records() const {
  return impl_->count;
}

} // namespace kasutama_cli
