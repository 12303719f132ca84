#include "fuzz/pipeline_input.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace kasutama_fuzz {

namespace {

// Every character some stage treats specially, and a spread of those no stage
// knows, so that short token inputs reach every branch.
constexpr std::u16string_view kPalette[] = {
    // digits in all widths, and the kanji forms the postal code accepts
    u"0", u"1", u"2", u"3", u"5", u"7", u"9", u"０", u"１", u"５", u"９", u"〇",
    // kanji numerals, formal forms and multipliers
    u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"十", u"百", u"千", u"万", u"壱", u"拾",
    // kanji numerals no stage keeps
    u"零", u"弐", u"参",
    // unit characters and the 目 of 丁目
    u"丁", u"番", u"地", u"号", u"線", u"の", u"ノ", u"条", u"目",
    // letters in every width and case; F is the floor mark
    u"A", u"B", u"F", u"J", u"K", u"T", u"U", u"Z", u"a", u"f", u"z", u"Ａ", u"Ｆ", u"Ｚ", u"ａ", u"ｆ",
    u"ｚ",
    // hyphens, dashes and the deleted marks
    u"-", u"－", u"ー", u"‐", u"―", u"−", u"〜", u"&", u"＆", u"/", u"／", u"･", u"・", u".", u"．",
    // the glyph characters themselves
    u"!", u":", u"#", u"$", u"%", u"'", u"(",
    // spaces, controls and NUL
    u" ", u"　", u"\t", u"\n", u"\r", u"\x0b", u"\x7f", std::u16string_view(u"\0", 1),
    // lone surrogates, a pair, noncharacters and the BOM
    u"\xd800", u"\xdbff", u"\xdc00", u"\xdfff", u"\xd83d\xde00", u"\xfffe", u"\xffff", u"\xfeff",
    // other scripts, kana and look-alikes of the letters and digits
    u"é", u"ß", u"Ж", u"α", u"ا", u"א", u"क", u"ア", u"あ", u"ｱ", u"ﾉ", u"棟", u"室", u"号室", u"北", u"西",
    u"Ⅲ", u"①", u"٣", u"𠮷",
    // typical whole pieces of an address
    u"丁目", u"番地", u"３丁目２番１０号", u"二十三万四千五百六十七", u"ＡＢＣビル", u"５Ｆ", u"1F", u"B1"};

class Reader {
public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Has(std::size_t n) const { return bytes_.size() - pos_ >= n; }
  std::uint8_t Byte() { return bytes_[pos_++]; }
  std::uint16_t Unit() {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  std::span<const std::uint8_t> Rest() const { return bytes_.subspan(pos_); }

private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// The 30 characters NormalizePostalCode recognises, in groups of three per digit.
char16_t PostalDigit(std::uint8_t b) {
  constexpr std::array<char16_t, 10> kanji = {u'〇', u'一', u'二', u'三', u'四',
                                              u'五', u'六', u'七', u'八', u'九'};
  const int digit = (b / 3) % 10;
  switch (b % 3) {
  case 0: return static_cast<char16_t>(u'0' + digit);
  case 1: return static_cast<char16_t>(u'０' + digit);
  default: return kanji[digit];
  }
}

std::u16string DecodePostal(int mode, Reader& in) {
  std::u16string postal;
  switch (mode) {
  case 0:
  case 1: {
    const int chosen = mode == 0 ? 7 : 5;
    for (int i = 0; i < chosen && in.Has(1); ++i)
      postal.push_back(PostalDigit(in.Byte()));
    if (mode == 1) {
      for (int i = 0; i < 2 && in.Has(1); ++i)
        postal.push_back(PostalDigit(static_cast<std::uint8_t>((in.Byte() % 3))));
    }
    break;
  }
  case 2: {
    const int length = in.Has(1) ? in.Byte() % 16 : 0;
    for (int i = 0; i < length && in.Has(2); ++i)
      postal.push_back(in.Unit());
    break;
  }
  default: {
    const int length = in.Has(1) ? in.Byte() % 16 : 0;
    for (int i = 0; i < length && in.Has(1); ++i)
      postal.append(kPalette[in.Byte() % std::size(kPalette)]);
    break;
  }
  }
  return postal;
}

void AppendCapped(std::u16string& text, std::u16string_view piece, std::size_t times) {
  for (std::size_t i = 0; i < times && text.size() < kMaxAddressUnits; ++i)
    text.append(piece.substr(0, kMaxAddressUnits - text.size()));
}

std::u16string DecodeTokens(Reader& in) {
  std::u16string text;
  while (in.Has(1) && text.size() < kMaxAddressUnits) {
    const std::uint8_t token = in.Byte();
    if (token < 0xC0) {
      AppendCapped(text, kPalette[token % std::size(kPalette)], 1);
    } else if (token < 0xE0) {
      if (!in.Has(3)) break;
      const std::u16string_view piece = kPalette[in.Byte() % std::size(kPalette)];
      AppendCapped(text, piece, RunLength(in.Unit()));
    } else if (token < 0xF0) {
      if (!in.Has(3)) break;
      const std::size_t back = std::size_t{in.Byte()} % 16 + 1;
      const std::size_t times = RunLength(in.Unit());
      if (text.empty()) continue;
      // Copied out first: appending may move the text.
      const std::u16string tail = text.substr(text.size() - std::min(back, text.size()));
      AppendCapped(text, tail, times);
    } else {
      if (!in.Has(2)) break;
      text.push_back(in.Unit());
    }
  }
  return text;
}

} // namespace

std::size_t RunLength(std::uint16_t count) {
  return count < 0xF000 ? count % 256 + 1 : 10 * (std::size_t{count} - 0xF000 + 1);
}

PipelineInput DecodePipelineInput(std::span<const std::uint8_t> bytes) {
  PipelineInput input;
  if (bytes.empty()) return input;
  Reader in(bytes);
  const std::uint8_t header = in.Byte();
  const std::u16string postal = DecodePostal(header & 3, in);
  const std::size_t split = std::min<std::size_t>((header >> 2) & 7, postal.size());
  input.text2 = postal.substr(0, split);
  input.text3 = postal.substr(split);
  if (header & 0x20) {
    const std::span<const std::uint8_t> rest = in.Rest();
    const std::size_t units = std::min(rest.size() / 2, kMaxAddressUnits);
    input.address.reserve(units);
    for (std::size_t i = 0; i < units; ++i)
      input.address.push_back(static_cast<char16_t>(rest[2 * i] | (rest[2 * i + 1] << 8)));
  } else {
    input.address = DecodeTokens(in);
  }
  return input;
}

std::string Describe(std::u16string_view text) {
  constexpr std::size_t kShown = 60;
  std::string out = "\"";
  const auto put = [&out](char16_t c) {
    if (c >= 0x20 && c < 0x7f && c != u'\\' && c != u'"') {
      out.push_back(static_cast<char>(c));
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(kHex[(c >> shift) & 0xF]);
    }
  };
  if (text.size() <= 2 * kShown) {
    for (char16_t c : text)
      put(c);
  } else {
    for (char16_t c : text.substr(0, kShown))
      put(c);
    out += "\" ... (" + std::to_string(text.size()) + " units) ... \"";
    for (char16_t c : text.substr(text.size() - kShown))
      put(c);
  }
  return out + "\"";
}

} // namespace kasutama_fuzz
