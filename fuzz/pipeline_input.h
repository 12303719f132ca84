// How the pipeline fuzz target reads its bytes. Kept apart from the target so
// that the unit tests can replay the seed corpus and the reproducers through
// the same decoding with any compiler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kasutama_fuzz {

// The three boxes as the operator would have filled them.
struct PipelineInput {
  std::u16string text2; // first half of the postal code
  std::u16string text3; // second half
  std::u16string address;
};

// Longest address text the decoder builds: past the 32,767 characters the
// stage counters were once limited to, and short enough that the fuzzer still
// runs a few inputs of that length per second under the sanitizers.
inline constexpr std::size_t kMaxAddressUnits = 40000;

// Byte 0 is a header:
//   bits 0-1  postal code: 0 seven recognised digits (the next 7 bytes pick
//             half-width, full-width or kanji forms), 1 the same but ending in
//             two zeros (5 + 2 bytes), 2 raw text (a length byte, then that many
//             UTF-16LE code units), 3 up to 15 characters from the palette.
//   bits 2-4  where the postal text is split between the two boxes.
//   bit 5     address as raw UTF-16LE (1) or as tokens (0).
// Tokens: below 0xC0 one palette entry; 0xC0-0xDF a run (palette byte, 16-bit
// count); 0xE0-0xEF repeat the last 1-16 code units (length byte, 16-bit
// count); 0xF0-0xFF one raw code unit (2 bytes). Short trailing tokens are
// ignored, and the address is cut at kMaxAddressUnits.
// A count below 0xF000 means 1 to 256 times, and 0xF000 + k means 10 (k + 1)
// times: long runs stay possible without making every input long and slow.
std::size_t RunLength(std::uint16_t count);

PipelineInput DecodePipelineInput(std::span<const std::uint8_t> bytes);

// Human-readable form of a text for failure messages: printable ASCII as is,
// everything else as \uXXXX, long texts shortened in the middle.
std::string Describe(std::u16string_view text);

} // namespace kasutama_fuzz
