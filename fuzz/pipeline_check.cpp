/*
 * Judges the pipeline's results by rules worked out here a second time, with a separate glyph
 * alphabet, letter decoding and hyphen tidying. CheckPipeline first runs the single stages on the
 * raw input, then builds one Barcode and hands it to CheckBarcode, which passes the parts on to
 * CheckAddressNumber and CheckGlyphLine. After that it compares the address number with
 * TidiedTwice and lets CheckDriver repeat the run through a fake window. Failures travel as
 * strings: the first non-empty one ends the run and is returned. CheckDriver works on state shared
 * with the core, namely the registered window, ZipCode and AddressPart, so it clears that state
 * before it generates.
 */
#include "fuzz/pipeline_check.h"

#include "address/convert_kanji_numerals.h"
#include "address/fold_address_chars.h"
#include "address/hyphenate_letter_runs.h"
#include "address/hyphenate_other_chars.h"
#include "address/kanji_to_digits.h"
#include "address/tidy_hyphens.h"
#include "barcode/generate.h"
#include "barcode/postal_code.h"
#include "barcode/symbols.h"

#include <optional>

namespace kasutama_fuzz {

namespace {

// Our own copy of the check values, in order 0 to 18, so that a wrong entry in
// the core's table shows up as a broken check sum instead of agreeing with itself.
constexpr std::u16string_view kCheckGlyphs = u"0123456789-!:#$%&'(";

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool IsLetter(char16_t c) {
  return c >= u'A' && c <= u'Z';
}
bool IsAddressChar(char16_t c) {
  return IsDigit(c) || IsLetter(c) || c == u'-';
}

// The position in kCheckGlyphs is the value, so "7" gives 7, "-" gives 10 and "(" gives 18. The
// frame characters "." and "/" are not in the table and give no value, which is why callers leave
// out both ends of a line.
std::optional<int> CheckValueOf(char16_t glyph) {
  const std::size_t at = kCheckGlyphs.find(glyph);
  if (at == std::u16string_view::npos) return std::nullopt;
  return static_cast<int>(at);
}

// Describe escapes whatever is not printable ASCII and shortens long texts, so the message stays
// readable even for lone surrogates or an address of the greatest length.
std::string Fail(std::string_view rule, std::u16string_view text) {
  return std::string(rule) + ": " + Describe(text);
}

// The digit a character of the postal code stands for, or 0.
char16_t PostalDigit(char16_t c) {
  // Each kanji stands at the index of its digit: 三 is at 3 and gives u'3'. The result 0 for an
  // unknown character is the NUL unit, not u'0', so a recognised zero still counts as true in a
  // condition.
  constexpr std::u16string_view kanji = u"〇一二三四五六七八九";
  if (IsDigit(c)) return c;
  if (c >= u'０' && c <= u'９') return static_cast<char16_t>(c - u'０' + u'0');
  const std::size_t at = kanji.find(c);
  return at == std::u16string_view::npos ? 0 : static_cast<char16_t>(u'0' + at);
}

// The tidying applied twice, read as a rule on the whole text: each maximal run
// of hyphens goes when it stands at an end or next to a letter, and is otherwise
// one hyphen. Written independently of the marking passes it must agree with.
std::u16string TidiedTwice(std::u16string_view text) {
  // For example "1--2-A-3-" becomes "1-2A3": the doubled hyphen shrinks to one, those around the
  // letter go, and so does the one at the end.
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != u'-') {
      out.push_back(text[i++]);
      continue;
    }
    // From here to end, exclusive, lies the whole run; judging it as a unit is what makes one pass
    // enough.
    std::size_t end = i;
    while (end < text.size() && text[end] == u'-')
      ++end;
    const bool at_end = i == 0 || end == text.size();
    // The bounds are tested before each neighbour is read, since a run at the start has none on
    // the left and a run at the end none on the right.
    const bool by_letter = (i > 0 && IsLetter(text[i - 1])) || (end < text.size() && IsLetter(text[end]));
    if (!at_end && !by_letter) out.push_back(u'-');
    i = end;
  }
  return out;
}

// Stages called on their own with any text: they must not fail, and what their
// rules promise for any text must hold.
std::string CheckStagesOnRawText(std::u16string_view text) {
  const std::u16string folded = cu_main::FoldAddressChars(text);
  if (folded.size() > text.size()) return Fail("folding made the text longer", text);

  const std::u16string letters = cu_main::HyphenateLetterRuns(text);
  if (letters.size() != text.size()) return Fail("letter runs changed the length", text);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (letters[i] != text[i] && letters[i] != u'-')
      return Fail("letter runs wrote other than a hyphen", text);

  const std::u16string others = cu_main::HyphenateOtherChars(text);
  if (others.size() != text.size()) return Fail("other characters changed the length", text);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (others[i] != text[i] && others[i] != u'-')
      return Fail("other characters wrote other than a hyphen", text);

  // Any text as a numeral run: up to 16 digits and one hyphen.
  const std::u16string digits = cu_main::KanjiToDigits(text);
  // Empty must give empty and nothing else may; the later test can then use back() without meeting
  // an empty string.
  if (text.empty() != digits.empty()) return Fail("numeral run: empty in, empty out broken", text);
  if (!digits.empty()) {
    // 17 is 16 digits plus the closing hyphen. A lone hyphen, with no digit before it, passes too.
    if (digits.size() > 17 || digits.back() != u'-')
      return Fail("numeral run: not digits and one hyphen", text);
    for (std::size_t i = 0; i + 1 < digits.size(); ++i)
      if (!IsDigit(digits[i])) return Fail("numeral run: not digits and one hyphen", text);
  }

  (void)cu_main::ConvertKanjiNumerals(text);
  // Only the length is checked, because raw text may hold characters that the tidying does not
  // normally get. The exact result is compared in CheckPipeline, on text that has been through the
  // earlier stages.
  const std::u16string tidied = cu_main::TidyHyphens(text);
  if (tidied.size() > text.size()) return Fail("tidying made the text longer", text);

  // Any text as data text, and as postal code text.
  const std::u16string symbols = cu_main::EncodeSymbols(text);
  if (symbols.size() != cu_main::kDataSymbols) return Fail("not 20 data symbols", text);
  const std::u16string line = cu_main::AddCheckAndFrame(symbols);
  int sum = 0;
  // The size is tested first, so front() and back() are read only on a line of the full length.
  if (line.size() != cu_main::kGlyphLineLength || line.front() != u'.' || line.back() != u'/')
    return Fail("data text gave no framed glyph line", text);
  // Runs over everything between the two frame characters, so the check symbol is part of the sum
  // along with the data symbols.
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    const std::optional<int> value = CheckValueOf(line[i]);
    if (!value) return Fail("data text gave a character outside the glyph alphabet", text);
    sum += *value;
  }
  if (sum % 19 != 0) return Fail("data text gave a check sum that is no multiple of 19", text);

  const std::u16string zip = cu_main::NormalizePostalCode(text);
  if (zip.size() != 7) return Fail("postal code not seven characters", text);
  for (char16_t c : zip)
    if (!IsDigit(c)) return Fail("postal code not all digits", text);
  return {};
}

// Plays the main window for one driver run: it answers with the decoded input and records what the
// driver writes. It keeps a reference to the input, which must therefore outlive it.
class FakeWindow final : public cu_main::MainWindowOperations {
public:
  explicit FakeWindow(const PipelineInput& input) : input_(input) {}
  std::u16string InputText(cu_main::InputBox box) const override {
    switch (box) {
    case cu_main::InputBox::Text2: return input_.text2;
    case cu_main::InputBox::Text3: return input_.text3;
    case cu_main::InputBox::Text4: return input_.address;
    }
    return {};
  }
  void SetResultText(std::u16string_view text) override { text1 = text; }
  void ShowMessage(std::u16string_view prompt, cu_main::MessageButtons, std::u16string_view title) override {
    ++messages;
    // Holds the verdict on the latest message only, so CheckDriver also asks for a count of
    // exactly one.
    message_right = prompt == cu_main::kMissingPostalCodePrompt && title == cu_main::kMissingPostalCodeTitle;
  }

  // Starts out non-empty so that a driver which never writes to the result box is caught, even
  // where the expected result is the empty text.
  std::u16string text1 = u"left from before";
  int messages = 0;
  bool message_right = false;

private:
  const PipelineInput& input_;
};

std::string CheckDriver(const PipelineInput& input, const cu_main::Barcode& barcode) {
  FakeWindow window(input);
  // The window must be registered before the driver runs, since this is how the driver gets at the
  // input and the result box.
  cu_main::SetMainWindow(&window);
  cu_main::ClearBarcode();
  cu_main::GenerateBarcode();
  // Unregistered before the first early return below, so that no path leaves the core pointing at
  // a window that has gone out of scope.
  cu_main::SetMainWindow(nullptr);
  if (cu_main::ZipCode != barcode.zip_code) return "driver: ZipCode differs from the pipeline's";
  if (barcode.postal_code_missing) {
    if (window.messages != 1 || !window.message_right) return "driver: no missing-postal-code message";
    if (!window.text1.empty()) return "driver: result box not empty after the message";
    return {};
  }
  if (window.messages != 0) return "driver: message shown for a usable postal code";
  if (window.text1 != barcode.glyph_line) return "driver: result box differs from the pipeline's glyph line";
  // For an ignored address the driver must leave AddressPart empty, even when something was typed.
  // Otherwise the typed text is expected unit for unit, before any folding.
  const std::u16string expected_part = barcode.address_ignored ? std::u16string() : input.address;
  if (cu_main::AddressPart != expected_part) return "driver: AddressPart is not the text as typed";
  return {};
}

} // namespace

std::string CheckAddressNumber(std::u16string_view number) {
  for (std::size_t i = 0; i < number.size(); ++i) {
    const char16_t c = number[i];
    if (!IsAddressChar(c)) return Fail("address number holds a character outside 0-9, A-Z and -", number);
    if (c != u'-') continue;
    // This has to come before the neighbour tests: once both ends are excluded, the indexes i - 1
    // and i + 1 are valid.
    if (i == 0 || i + 1 == number.size()) return Fail("address number has a hyphen at an end", number);
    if (number[i + 1] == u'-') return Fail("address number has a doubled hyphen", number);
    if (IsLetter(number[i - 1]) || IsLetter(number[i + 1]))
      return Fail("address number has a hyphen next to a letter", number);
  }
  // The loop has already excluded every hyphen that a tidying could remove, so a difference here
  // means that TidyHyphens itself does not settle.
  if (cu_main::TidyHyphens(number) != number)
    return Fail("a further tidying changed the address number", number);
  return {};
}

std::string CheckGlyphLine(std::u16string_view line, std::u16string_view data_text) {
  // The length is written out instead of taken from the core's constant, so a wrong constant there
  // cannot agree with itself: one start, 20 data symbols, one check symbol, one stop.
  if (line.size() != 23) return Fail("glyph line not 23 characters", line);
  if (line.front() != u'.' || line.back() != u'/') return Fail("glyph line not framed by . and /", line);
  int sum = 0;
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    const std::optional<int> value = CheckValueOf(line[i]);
    if (!value) return Fail("glyph line holds a character outside the data and check glyphs", line);
    sum += *value;
  }
  if (sum % 19 != 0) return Fail("check values do not add up to a multiple of 19", line);

  // Read the 20 data symbols back into text: digits and hyphens stand for
  // themselves, a control symbol and a digit for a letter, and CC4 pads the end.
  const std::u16string_view symbols = line.substr(1, 20);
  std::u16string read;
  bool padded = false;
  // Set when a control symbol takes the 20th place, leaving no room for its digit. The letter is
  // then missing from the text read back and is checked on its own at the end.
  std::optional<char16_t> cut_control; // a letter whose pair was cut after its first half
  for (std::size_t k = 0; k < symbols.size(); ++k) {
    const char16_t s = symbols[k];
    if (padded) {
      if (s != u'$') return Fail("data symbol after the padding", line);
    } else if (IsDigit(s) || s == u'-') {
      read.push_back(s);
    } else if (s == u'$') {
      padded = true;
    } else if (s == u'!' || s == u':' || s == u'#') {
      if (k + 1 == symbols.size()) {
        cut_control = s;
        break;
      }
      const char16_t d = symbols[++k];
      // The control symbol gives the tens of the letter's index and the digit its units: "!3" is
      // 3, so D; ":5" is 15, so P; "#5" is 25, so Z. "#6" would be 26, past Z, and is refused.
      const int base = s == u'!' ? 0 : s == u'#' ? 20 : 10;
      if (!IsDigit(d) || base + (d - u'0') > 25)
        return Fail("control symbol not followed by a letter's digit", line);
      read.push_back(static_cast<char16_t>(u'A' + base + (d - u'0')));
    } else {
      return Fail("data symbol that the encoding never writes", line);
    }
  }
  // A prefix is enough, because a long data text is cut after 20 symbols. A text that was not cut
  // is covered by the next rule, which wants the whole of it before any padding.
  if (!data_text.starts_with(read)) return Fail("data symbols do not read back to the data text", line);
  if (padded && read.size() != data_text.size()) return Fail("padding before the data text ended", line);
  if (cut_control) {
    if (read.size() >= data_text.size() || !IsLetter(data_text[read.size()]))
      return Fail("control symbol cut off without a letter behind it", line);
    // read.size() is the index of the first character not read back, the letter that was cut. For
    // M the index is 12, so the control symbol must be ":".
    const int index = data_text[read.size()] - u'A';
    if (*cut_control != (index < 10 ? u'!' : index < 20 ? u':' : u'#'))
      return Fail("cut control symbol is not that of the next letter", line);
  }
  return {};
}

std::string CheckBarcode(std::u16string_view postal_text, const cu_main::Barcode& barcode) {
  const std::u16string_view zip = barcode.zip_code;
  if (zip.size() != 7) return Fail("postal code not seven characters", zip);
  for (char16_t c : zip)
    if (!IsDigit(c)) return Fail("postal code not all digits", zip);
  // The rule works both ways: a missing code is reported as seven zeros, and seven zeros count as
  // missing even when they were typed.
  if (barcode.postal_code_missing != (zip == u"0000000"))
    return Fail("missing flag disagrees with the code", zip);
  if (postal_text.size() != 7 && !barcode.postal_code_missing)
    return Fail("a postal text of other than seven characters gave a code", postal_text);
  // Seven recognised digits are always that code.
  std::u16string digits;
  for (char16_t c : postal_text)
    if (const char16_t d = PostalDigit(c)) digits.push_back(d);
  // Unrecognised characters were left out of digits, so a size of 7 here proves that each of the
  // seven was recognised. Texts with other characters in them are not judged by this rule.
  if (postal_text.size() == 7 && digits.size() == 7 && digits != zip)
    return Fail("seven recognised digits did not give their code", postal_text);

  if (barcode.postal_code_missing) {
    if (!barcode.glyph_line.empty() || !barcode.address_number.empty() || !barcode.data_text.empty())
      return Fail("a missing postal code still produced output", barcode.glyph_line);
    return {};
  }
  // A code such as 1234500 must drop the address. Seven zeros also end in 00 but have already
  // returned above, so the flag is not looked at for them.
  if (barcode.address_ignored != zip.ends_with(u"00"))
    return Fail("address ignored other than for ..00", zip);
  if (barcode.address_ignored && !barcode.address_number.empty())
    return Fail("ignored address still gave a number", barcode.address_number);
  if (std::string failure = CheckAddressNumber(barcode.address_number); !failure.empty()) return failure;
  // This ties the fields together before the glyph line is read back against data_text; otherwise
  // a wrong data text and a glyph line made from it would agree.
  if (barcode.data_text != barcode.zip_code + barcode.address_number)
    return Fail("data text is not postal code and address number", barcode.data_text);
  return CheckGlyphLine(barcode.glyph_line, barcode.data_text);
}

std::string CheckPipeline(const PipelineInput& input) {
  std::string failure = CheckStagesOnRawText(input.address);
  // The postal text goes through the address stages as well, and the address through the postal
  // code stage, since each must cope with any text.
  if (failure.empty()) failure = CheckStagesOnRawText(input.text2 + input.text3);
  if (!failure.empty()) return failure;

  const std::u16string postal = input.text2 + input.text3;
  const cu_main::Barcode barcode = cu_main::MakeBarcode(postal, input.address);
  if (failure = CheckBarcode(postal, barcode); !failure.empty()) return failure;

  // In the two cases left out CheckBarcode has already required an empty address number, so there
  // is nothing to compare.
  if (!barcode.postal_code_missing && !barcode.address_ignored) {
    // What reaches the tidying holds only 0-9, A-Z and -; the two tidyings must
    // then do what the rule on whole hyphen runs says.
    const std::u16string staged = cu_main::ConvertKanjiNumerals(
        cu_main::HyphenateOtherChars(cu_main::HyphenateLetterRuns(cu_main::FoldAddressChars(input.address))));
    for (char16_t c : staged)
      if (!IsAddressChar(c)) return Fail("the tidying was handed a character outside 0-9, A-Z and -", staged);
    // Relies on the loop above: TidiedTwice knows only hyphens and the letters A-Z, and passes
    // anything else through as if it were a digit.
    if (TidiedTwice(staged) != barcode.address_number)
      return Fail("address number is not the tidied text of the stages", staged) + " gave " +
             Describe(barcode.address_number);
  }
  // Comes last, so that the driver is compared with a barcode that has already kept its own rules.
  return CheckDriver(input, barcode);
}

} // namespace kasutama_fuzz
