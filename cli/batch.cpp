/*
 * Turns an address list into the same list with four columns added: address number, data text,
 * glyph line and error. RunBatch reads the input in chunks and feeds a RecordReader, which calls
 * BatchRun::OnRecord for each record; the first may be taken as a header, and the rest go through
 * MakeBarcode and out as one row each. Rows and error messages collect in two separate output
 * buffers. Init must succeed before the first record is fed, and the usage error must be checked
 * before the final Flush, because it decides whether there is a list to write at all.
 */
#include "cli/batch.h"

#include "cli/output_buffer.h"
#include "cli/show.h"
#include "cli/text.h"

#include <sys/stat.h>
#include <unicode/ucnv.h>
#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace kasutama_cli {

Column Column::Parse(const std::string& text) {
  // The limit of nine digits keeps the value at 999999999 or less, so std::stoul cannot throw for
  // being out of range. A longer run of digits is taken as a header name.
  if (!text.empty() && text.size() < 10 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return Column{"", static_cast<std::size_t>(std::stoul(text))};
  return Column{text, 0};
}

std::string Column::Label() const {
  // A column given by name keeps its name after ResolveColumns has set its number, so messages
  // show what the user typed.
  return name.empty() ? std::to_string(number) : name;
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kAppendedHeader = "address_number,barcode_data,glyph_line,error";
constexpr std::size_t kReadSize = 1 << 18;

bool NeedsQuotes(std::string_view field) {
  // A plain loop: find_first_of tests every byte against the set one by one.
  return std::any_of(field.begin(), field.end(),
                     [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

// Quotes a field only when it needs it, doubling the quotes inside: a"b becomes "a""b".
void AppendField(std::string& out, std::string_view field) {
  if (!NeedsQuotes(field)) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

bool HasDigit(std::string_view utf8) {
  if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
  // Full-width digits ０ to ９ are EF BC 90 to EF BC 99 in UTF-8.
  for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
    // Both sides are plain char, so the range test holds whether char is signed or not: the bytes
    // 90 to 99 keep their order either way.
    if (utf8[i] == '\xEF' && utf8[i + 1] == '\xBC' && utf8[i + 2] >= '\x90' && utf8[i + 2] <= '\x99')
      return true;
  }
  return false;
}

// UTF-8 to CP932 for the output; characters CP932 lacks become "?".
class Cp932Encoder {
public:
  Cp932Encoder() {
    UErrorCode status = U_ZERO_ERROR;
    converter_ = ucnv_open("windows-31j", &status);
    if (U_FAILURE(status)) converter_ = nullptr;
  }
  ~Cp932Encoder() {
    if (converter_) ucnv_close(converter_);
  }
  Cp932Encoder(const Cp932Encoder&) = delete;
  Cp932Encoder& operator=(const Cp932Encoder&) = delete;

  bool Ok() const { return converter_ != nullptr; }

  // Appends the CP932 form of `utf8`; false when some character had to become "?".
  bool Append(std::string_view utf8, std::string& out) {
    // ASCII bytes are the same in CP932, so such fields skip the converter.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      out.append(utf8);
      return true;
    }
    Utf8ToUtf16(utf8, utf16_);
    bool clean = true;
    // The first pass stops at a character CP932 lacks, which is how the loss is noticed. The
    // second starts again from the same place with "?" put in, and returns false because clean was
    // reset in between.
    for (const auto callback : {UCNV_FROM_U_CALLBACK_STOP, UCNV_FROM_U_CALLBACK_SUBSTITUTE}) {
      UErrorCode status = U_ZERO_ERROR;
      ucnv_setFromUCallBack(converter_, callback, nullptr, nullptr, nullptr, &status);
      ucnv_setSubstChars(converter_, "?", 1, &status);
      const std::size_t start = out.size();
      // A UTF-16 unit gives at most two bytes in CP932; the extra byte is room for the terminating
      // NUL that ICU writes. The resize after success cuts off what was not used.
      out.resize(start + utf16_.size() * 2 + 1);
      const int32_t written =
          ucnv_fromUChars(converter_, out.data() + start, static_cast<int32_t>(out.size() - start),
                          utf16_.data(), static_cast<int32_t>(utf16_.size()), &status);
      if (U_SUCCESS(status)) {
        out.resize(start + static_cast<std::size_t>(written));
        return clean;
      }
      // Drops the partial output of the failed pass, so that the next one does not append after
      // it.
      out.resize(start);
      clean = false;
    }
    return false;
  }

private:
  UConverter* converter_ = nullptr;
  std::u16string utf16_;
};

// A one-line progress bar on a terminal: done, rate and time left.
class Progress {
public:
  Progress(std::FILE* err, std::uint64_t total)
      : err_(err), total_(total), start_(Clock::now()), last_(start_) {}

  // Redraws at most five times a second, or at once after Clear().
  void Update(std::uint64_t bytes, std::uint64_t records) {
    const auto now = Clock::now();
    if (!cleared_ && now - last_ < std::chrono::milliseconds(200)) return;
    cleared_ = false;
    last_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const double done = total_ ? std::min(1.0, static_cast<double>(bytes) / static_cast<double>(total_)) : 0;
    // Assumes the rest goes at the average speed so far: 10 seconds for a quarter of the bytes
    // gives 10 * 0.75 / 0.25 = 30 seconds left.
    const double left = done > 0 ? elapsed * (1 - done) / done : 0;
    constexpr int kWidth = 30;
    const int filled = static_cast<int>(done * kWidth);
    std::fprintf(err_, "\r[%.*s%.*s] %3d%%  %.0f records/s  %d:%02d left ", filled,
                 "##############################", kWidth - filled, "..............................",
                 static_cast<int>(done * 100), elapsed > 0 ? static_cast<double>(records) / elapsed : 0.0,
                 static_cast<int>(left) / 60, static_cast<int>(left) % 60);
    std::fflush(err_);
    shown_ = true;
  }
  // Takes the bar off its line, so that a message can be printed there.
  void Clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", err_);
    std::fflush(err_);
    // Lets the next Update redraw without waiting out the 200 ms, so the bar returns right after a
    // message.
    cleared_ = true;
  }
  ~Progress() { Clear(); }

private:
  std::FILE* err_;
  std::uint64_t total_;
  Clock::time_point start_, last_;
  bool shown_ = false;
  bool cleared_ = false;
};

class BatchRun {
public:
  // Messages wait in a buffer of `message_buffer` bytes.
  BatchRun(const BatchOptions& options, std::FILE* out, std::FILE* err, std::size_t message_buffer)
      : options_(options), out_(out), err_(err, message_buffer) {}

  bool Init(std::string& problem) {
    if (options_.output_cp932 && !encoder_.Ok()) {
      problem = "no CP932 converter available";
      return false;
    }
    // Names can only be looked up in a header row, so one named column is enough to clash with
    // Header::No and, under Header::Auto, to make the first row a header.
    bool named = !options_.address.name.empty();
    for (const Column& c : options_.postal)
      named = named || !c.name.empty();
    if (named && options_.header == Header::No) {
      problem = "columns given by name need a header row";
      return false;
    }
    named_ = named;
    return true;
  }

  void OnRecord(const Record& record) {
    // A chunk can hold many records and RunBatch checks for the error only after Feed returns, so
    // the records still coming are dropped here.
    if (usage_error_) return;
    if (record.number == 1) {
      // The first record, header or not, sets the line ending for the whole output.
      line_end_ = record.ended_by_cr ? "\r\n" : "\n";
      if (IsHeader(record)) {
        if (!ResolveColumns(record)) return;
        WriteHeader(record);
        return;
      }
    }
    WriteRecord(record);
  }

  bool UsageError(std::string& problem) const {
    problem = usage_problem_;
    return usage_error_;
  }
  std::uint64_t Failed() const { return failed_; }
  bool MessagesWaiting() { return !err_.Text().empty(); }
  void FlushMessages() { err_.Flush(); }
  bool Flush() {
    err_.Flush();
    return out_.Flush();
  }

private:
  bool IsHeader(const Record& record) {
    switch (options_.header) {
    case Header::Yes: return true;
    case Header::No: return false;
    case Header::Auto: break;
    }
    if (named_) return true;
    // A first row whose postal column holds text but no digit is a row of titles.
    std::string postal;
    for (const Column& c : options_.postal) {
      // A first row too short for a postal column counts as data, so WriteRecord reports the
      // missing column instead of the row passing as a header.
      if (c.number > record.fields.size()) return false;
      postal.append(record.fields[c.number - 1]);
    }
    return !postal.empty() && !HasDigit(postal);
  }

  bool ResolveColumns(const Record& header) {
    auto resolve = [&](Column& c) {
      if (c.name.empty()) return true;
      // The name must match the header field exactly; with duplicate titles the leftmost column
      // wins.
      const auto it = std::find(header.fields.begin(), header.fields.end(), c.name);
      if (it == header.fields.end()) {
        usage_error_ = true;
        usage_problem_ = "no column \"" + c.name + "\" in the header row";
        return false;
      }
      // Written into this object's own copy of the options; the caller's columns stay unresolved.
      c.number = static_cast<std::size_t>(it - header.fields.begin()) + 1;
      return true;
    };
    for (Column& c : options_.postal)
      if (!resolve(c)) return false;
    return resolve(options_.address);
  }

  void WriteHeader(const Record& record) {
    std::string& text = out_.Text();
    bool unmappable = false;
    for (std::string_view field : record.fields) {
      AppendOutputField(text, field, unmappable);
      text.push_back(',');
    }
    text.append(kAppendedHeader).append(line_end_);
    out_.Written();
  }

  void WriteRecord(const Record& record) {
    // Counts data records only, since a header row does not come through here. This is the number
    // passed to on_barcode and shown in messages.
    ++number_;
    // A view, not a copy: later messages are held in missing_ and draw_problem_, members that
    // outlive its last use below.
    std::string_view error = Describe(record.error);
    cu_main::Barcode barcode;
    bool made = false;
    if (error.empty()) {
      postal_utf8_.clear();
      for (const Column& c : options_.postal) {
        if (c.number > record.fields.size()) {
          missing_ = "missing column " + c.Label();
          error = missing_;
          break;
        }
        postal_utf8_.append(record.fields[c.number - 1]);
      }
      if (error.empty() && options_.address.number > record.fields.size()) {
        missing_ = "missing column " + options_.address.Label();
        error = missing_;
      }
    }
    if (error.empty()) {
      Utf8ToUtf16(postal_utf8_, postal16_);
      Utf8ToUtf16(record.fields[options_.address.number - 1], address16_);
      barcode = cu_main::MakeBarcode(postal16_, address16_);
      if (barcode.postal_code_missing) {
        error = MissingPostalCodeMessage();
      } else {
        // Set before drawing, so a record whose drawing fails still gets its barcode columns, next
        // to the error text.
        made = true;
        if (options_.on_barcode) {
          draw_problem_ = options_.on_barcode(barcode, number_);
          error = draw_problem_;
        }
      }
    }

    std::string& text = out_.Text();
    bool unmappable = false;
    for (std::string_view field : record.fields) {
      AppendOutputField(text, field, unmappable);
      text.push_back(',');
    }
    if (made) {
      AppendUtf8(barcode.address_number, text);
      text.push_back(',');
      AppendUtf8(barcode.data_text, text);
      text.push_back(',');
      AppendUtf8(barcode.glyph_line, text);
    } else {
      // Stands for three empty fields, keeping the column count the same: input a,b with column 3
      // missing gives a,b,,,,missing column 3.
      text.append(",,");
    }
    text.push_back(',');
    // An earlier error takes precedence. The row keeps its barcode columns, but the record counts
    // as failed.
    if (error.empty() && unmappable) error = "not representable in CP932";
    AppendOutputField(text, error, unmappable);
    text.append(line_end_);
    out_.Written();

    if (!error.empty()) {
      ++failed_;
      std::string& e = err_.Text();
      e.append("record ").append(std::to_string(number_));
      e.append(" (line ").append(std::to_string(record.line)).append("): ");
      e.append(error).push_back('\n');
      err_.Written();
    }
  }

  void AppendOutputField(std::string& text, std::string_view field, bool& unmappable) {
    if (!options_.output_cp932) {
      AppendField(text, field);
      return;
    }
    encoded_.clear();
    // Append stands on the left of || so that it runs even when an earlier field has already set
    // the flag; the other way round, the field would come out empty.
    unmappable = !encoder_.Append(field, encoded_) || unmappable;
    // Quoting after conversion works on bytes because the second byte of a CP932 character is 0x40
    // or higher, so it cannot be mistaken for a comma, quote or line break.
    AppendField(text, encoded_);
  }

  BatchOptions options_;
  OutputBuffer out_;
  OutputBuffer err_;
  Cp932Encoder encoder_;
  bool named_ = false;
  bool usage_error_ = false;
  std::string usage_problem_;
  std::string_view line_end_ = "\n";
  std::uint64_t number_ = 0;
  std::uint64_t failed_ = 0;
  std::string postal_utf8_, missing_, draw_problem_, encoded_;
  std::u16string postal16_, address16_;
};

} // namespace

int RunBatch(const BatchOptions& options, const std::string& path, std::FILE* in, std::FILE* out,
             std::FILE* err) {
  const bool from_stdin = path.empty() || path == "-";
  // Owns only a file opened here; the caller's stream is left open.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, std::fclose);
  if (!from_stdin) {
    file.reset(std::fopen(path.c_str(), "rb"));
    if (!file) {
      std::fprintf(err, "cannot open %s: %s\n", path.c_str(), std::strerror(errno));
      return kBatchUsageError;
    }
    in = file.get();
  }

  std::unique_ptr<Progress> progress;
  struct stat info {};
  if (!options.quiet && isatty(fileno(err)) && fstat(fileno(in), &info) == 0 && S_ISREG(info.st_mode) &&
      info.st_size > 0)
    progress = std::make_unique<Progress>(err, static_cast<std::uint64_t>(info.st_size));

  // With a bar on the terminal, messages are held until the bar is off the line.
  BatchRun run(options, out, err, progress ? std::size_t{1} << 30 : std::size_t{1} << 12);
  std::string problem;
  if (!run.Init(problem)) {
    std::fprintf(err, "%s\n", problem.c_str());
    return kBatchUsageError;
  }

  RecordReader reader(options.input_encoding, [&run](const Record& record) { run.OnRecord(record); });
  std::vector<char> buffer(kReadSize);
  std::uint64_t consumed = 0;
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
    // fread gives 0 both at the end and on an error; ferror below tells them apart.
    if (got == 0) break;
    reader.Feed(std::string_view(buffer.data(), got));
    consumed += got;
    if (progress) {
      if (run.MessagesWaiting()) {
        // The bar must go before the messages are printed, or they would land on its line.
        progress->Clear();
        run.FlushMessages();
      }
      progress->Update(consumed, reader.records());
    }
    if (run.UsageError(problem)) break;
  }
  const bool read_failed = std::ferror(in) != 0;
  if (!read_failed && !run.UsageError(problem)) reader.Finish();
  // Takes the bar off the terminal before the final messages are printed.
  progress.reset();

  if (run.UsageError(problem)) {
    std::fprintf(err, "%s\n", problem.c_str());
    return kBatchUsageError;
  }
  // Comes before the read_failed check, so the rows made before a read error still reach the
  // output.
  const bool written = run.Flush();
  if (read_failed) {
    std::fprintf(err, "cannot read %s\n", from_stdin ? "standard input" : path.c_str());
    return kBatchUsageError;
  }
  if (!written) {
    std::fputs("cannot write the output\n", err);
    return kBatchUsageError;
  }
  return run.Failed() == 0 ? kBatchAllMade : kBatchSomeFailed;
}

} // namespace kasutama_cli
