/*
 * Reads a stream in blocks, cuts it at each LF and turns each piece into one line of barcode text.
 * FilterLines owns the read buffer and passes views into it to LineFilter, which has to use them
 * before the next read moves the bytes. LineFilter decodes a line, builds its barcode and collects
 * results and messages in two separate buffers; a single failed line makes the final result false.
 */
#include "cli/line_filter.h"

#include "cli/output_buffer.h"
#include "cli/text.h"

#include <cstring>
#include <string>
#include <vector>

namespace kasutama_cli {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

class LineFilter {
public:
  LineFilter(std::FILE* out, std::FILE* err, Show show) : out_(out), err_(err, 1 << 12), show_(show) {}

  void Line(std::string_view line) {
    ++number_;
    if (number_ == 1 && line.starts_with(kBom)) line.remove_prefix(kBom.size());
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!Utf8ToUtf16(line, text_)) {
      Fail("invalid UTF-8");
    } else {
      const std::u16string_view text = text_;
      const std::size_t tab = text.find(u'\t');
      const std::u16string_view postal = text.substr(0, tab);
      // Without a TAB, npos + 1 would wrap to 0 and make the whole line the address as well, hence
      // the test.
      const std::u16string_view address = tab == text.npos ? std::u16string_view() : text.substr(tab + 1);
      const cu_main::Barcode barcode = cu_main::MakeBarcode(postal, address);
      if (barcode.postal_code_missing) {
        Fail(MissingPostalCodeMessage());
      } else {
        // Written in place without a call to Written(); the Append of the newline below checks the
        // capacity for both.
        AppendUtf8(ShownText(barcode, show_), out_.Text());
      }
    }
    out_.Append('\n');
  }

  bool Finish() {
    const bool written = out_.Flush();
    err_.Flush();
    return written && !failed_;
  }

private:
  void Fail(std::string_view reason) {
    failed_ = true;
    std::string& e = err_.Text();
    e.append("line ").append(std::to_string(number_)).append(": ").append(reason).push_back('\n');
    err_.Written();
  }

  OutputBuffer out_;
  OutputBuffer err_;
  Show show_;
  std::size_t number_ = 0;
  std::u16string text_;
  bool failed_ = false;
};

} // namespace

bool FilterLines(std::FILE* in, std::FILE* out, std::FILE* err, Show show) {
  LineFilter filter(out, err, show);
  std::vector<char> buffer(1 << 20);
  std::size_t filled = 0; // bytes in buffer, the start of an unfinished line first
  bool read_failed = false;
  for (;;) {
    // With no free space fread would be asked for 0 bytes and return 0, which the loop takes as
    // the end of the input.
    if (filled == buffer.size()) buffer.resize(buffer.size() * 2); // one line longer than the buffer
    const std::size_t got = std::fread(buffer.data() + filled, 1, buffer.size() - filled, in);
    if (got == 0) {
      read_failed = std::ferror(in) != 0;
      break;
    }
    const char* begin = buffer.data();
    const char* const end = begin + filled + got;
    // Only the new bytes can hold the end of the unfinished line.
    const char* scan = begin + filled;
    while (const char* newline = static_cast<const char*>(std::memchr(scan, '\n', end - scan))) {
      filter.Line(std::string_view(begin, newline - begin));
      begin = scan = newline + 1;
    }
    filled = static_cast<std::size_t>(end - begin);
    std::memmove(buffer.data(), begin, filled);
  }
  // A last line without its newline is still a line; an empty input has none.
  if (filled > 0) filter.Line(std::string_view(buffer.data(), filled));
  if (read_failed) std::fputs("error reading standard input\n", err);
  // Finish comes first, so it flushes whatever read_failed holds.
  return filter.Finish() && !read_failed;
}

} // namespace kasutama_cli
