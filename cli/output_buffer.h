// Buffered writing to a stdio stream without a flush per line: the batch and
// stream forms write millions of short lines.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace kasutama_cli {

class OutputBuffer {
public:
  explicit OutputBuffer(std::FILE* stream, std::size_t capacity = 1 << 16)
      : stream_(stream), capacity_(capacity) {
    text_.reserve(std::min<std::size_t>(capacity, 1 << 16) + 4096);
  }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;
  ~OutputBuffer() { Flush(); }

  // Direct access for writers that build their text in place; call Written() after.
  std::string& Text() { return text_; }
  void Written() {
    if (text_.size() >= capacity_) Flush();
  }
  void Append(std::string_view s) {
    text_.append(s);
    Written();
  }
  void Append(char c) {
    text_.push_back(c);
    Written();
  }
  // False when the stream refused some of the text (a full disk, a closed pipe).
  bool Flush() {
    if (!text_.empty()) {
      if (std::fwrite(text_.data(), 1, text_.size(), stream_) != text_.size()) failed_ = true;
      text_.clear();
    }
    if (std::fflush(stream_) != 0) failed_ = true;
    return !failed_;
  }
  bool Failed() const { return failed_; }

private:
  std::FILE* stream_;
  std::size_t capacity_;
  std::string text_;
  bool failed_ = false;
};

} // namespace kasutama_cli
