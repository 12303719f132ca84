// UTF-8 at the edges, UTF-16 inside: the core works on one code unit per
// character, the files and terminals around the tool speak UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kasutama_cli {

// Replaces `out` with the UTF-16 form of `in`; false (and `out` unspecified)
// when `in` is not well-formed UTF-8.
bool Utf8ToUtf16(std::string_view in, std::u16string& out);

// Appends the UTF-8 form of `in` to `out`; unpaired surrogates become U+FFFD.
void AppendUtf8(std::u16string_view in, std::string& out);

std::string ToUtf8(std::u16string_view in);

} // namespace kasutama_cli
