// Generated addresses of every character class through the whole pipeline:
// what must hold for every one of them.
#include "address/tidy_hyphens.h"
#include "barcode/pipeline.h"
#include "barcode/symbols.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using kasutama_test::Utf8;

constexpr char16_t kControlsAndSurrogatesChars[] = {0x0000, 0x0001, 0x001F, 0x007F, 0xD800,
                                                    0xDBFF, 0xDC00, 0xDFFF, 0xFFFF};
constexpr std::u16string_view kControlsAndSurrogates(kControlsAndSurrogatesChars,
                                                     std::size(kControlsAndSurrogatesChars));

// Pools that an operator's text draws from; each covers one class the stages treat differently.
const std::u16string_view kPools[] = {
    u"0123456789",                                           // half-width digits
    u"０１２３４５６７８９",                                 // full-width digits
    u"一二三四五六七八九十百千万壱拾〇",                     // kanji numerals
    u"丁番地号線のノ条目",                                   // unit characters and 目
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", // half-width letters
    u"ＡＢＦＺａｆｚ",                                       // full-width letters
    u"-－ー‐―−〜&＆/／・･.．",                               // hyphens, dashes and deleted marks
    u" \u3000\t",                                            // spaces
    u"ビル棟号室アパートマンション北西東南",                 // other Japanese
    u"éΩЖ한!\"#$%'()*+,:;<=>?@[]^_`{|}~",                    // other scripts and ASCII marks
    kControlsAndSurrogates,
};

std::u16string RandomAddress(std::mt19937& rng) {
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<std::size_t> pool(0, std::size(kPools) - 1);
  std::u16string text;
  const int n = length(rng);
  while (static_cast<int>(text.size()) < n) {
    // Runs of one class, so multi-letter words and long numbers occur too.
    const auto chars = kPools[pool(rng)];
    std::uniform_int_distribution<std::size_t> pick(0, chars.size() - 1);
    const int run = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int i = 0; i < run; ++i)
      text.push_back(chars[pick(rng)]);
  }
  return text;
}

void CheckAddressNumber(std::u16string_view number, const std::string& context) {
  const auto is_letter = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
  for (std::size_t i = 0; i < number.size(); ++i) {
    const char16_t c = number[i];
    ASSERT_TRUE((c >= u'0' && c <= u'9') || is_letter(c) || c == u'-') << context;
    if (c != u'-') continue;
    ASSERT_TRUE(i > 0 && i + 1 < number.size()) << "hyphen at an end: " << context;
    ASSERT_NE(number[i + 1], u'-') << "doubled hyphen: " << context;
    ASSERT_FALSE(is_letter(number[i - 1]) || is_letter(number[i + 1]))
        << "hyphen next to a letter: " << context;
  }
  ASSERT_EQ(cu_main::TidyHyphens(number), number) << "a further tidying changed it: " << context;
}

void CheckGlyphLine(std::u16string_view line, const std::string& context) {
  ASSERT_EQ(line.size(), cu_main::kGlyphLineLength) << context;
  ASSERT_EQ(line.front(), cu_main::kStartGlyph) << context;
  ASSERT_EQ(line.back(), cu_main::kStopGlyph) << context;
  int sum = 0;
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    ASSERT_TRUE(cu_main::IsGlyph(line[i]) && line[i] != u'.' && line[i] != u'/') << context;
    sum += cu_main::CheckValue(line[i]);
  }
  ASSERT_EQ(sum % 19, 0) << context;
}

TEST(PipelineProperties, HoldForGeneratedAddresses) {
  std::mt19937 rng(20261218);
  const std::u16string_view postal_codes[] = {u"1234567", u"０６０００４１", u"一〇〇〇〇〇一", u"9999999"};
  for (int i = 0; i < 50000; ++i) {
    const std::u16string address = RandomAddress(rng);
    const auto postal = postal_codes[i % std::size(postal_codes)];
    const cu_main::Barcode barcode = cu_main::MakeBarcode(postal, address);
    const std::string context = "address \"" + Utf8(address) + "\"";
    ASSERT_FALSE(barcode.postal_code_missing) << context;
    ASSERT_NO_FATAL_FAILURE(CheckAddressNumber(barcode.address_number, context));
    ASSERT_EQ(barcode.data_text, barcode.zip_code + barcode.address_number) << context;
    ASSERT_NO_FATAL_FAILURE(CheckGlyphLine(barcode.glyph_line, context));
    // The postal code is the first seven data symbols, whatever the address did.
    ASSERT_EQ(barcode.glyph_line.substr(1, 7), barcode.zip_code) << context;
  }
}

TEST(PipelineProperties, HoldForLongTexts) {
  // Far beyond the 32,767 characters a 16-bit counter would allow.
  std::mt19937 rng(7);
  std::u16string address;
  while (address.size() < 300000)
    address += RandomAddress(rng);
  const cu_main::Barcode barcode = cu_main::MakeBarcode(u"1234567", address);
  ASSERT_NO_FATAL_FAILURE(CheckAddressNumber(barcode.address_number, "long text"));
  ASSERT_NO_FATAL_FAILURE(CheckGlyphLine(barcode.glyph_line, "long text"));

  const std::u16string repeated(1 << 20, u'十');
  const cu_main::Barcode tens = cu_main::MakeBarcode(u"1234567", repeated);
  EXPECT_EQ(tens.address_number, u"10") << "a run of 十 overwrites one place";
}

} // namespace
