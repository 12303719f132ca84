#include "barcode/pipeline.h"

#include "address/convert_kanji_numerals.h"
#include "address/fold_address_chars.h"
#include "address/hyphenate_letter_runs.h"
#include "address/hyphenate_other_chars.h"
#include "address/tidy_hyphens.h"
#include "barcode/postal_code.h"
#include "barcode/symbols.h"

namespace cu_main {

bool IsMissingPostalCode(std::u16string_view zip_code) {
  return zip_code.empty() || zip_code == kNoPostalCode;
}

std::u16string DeriveAddressNumber(std::u16string_view address_part) {
  // The stages that never lengthen the text work on one buffer in place.
  std::u16string data(address_part);
  FoldAddressCharsInPlace(data);
  HyphenateLetterRunsInPlace(data);
  HyphenateOtherCharsInPlace(data);
  data = ConvertKanjiNumerals(data);
  TidyHyphensInPlace(data);
  // One tidying can leave a hyphen before a letter or at the end; the second removes it.
  TidyHyphensInPlace(data);
  return data;
}

Barcode MakeBarcode(std::u16string_view postal_text, std::u16string_view address_text) {
  Barcode barcode;
  barcode.zip_code = NormalizePostalCode(postal_text);
  if (IsMissingPostalCode(barcode.zip_code)) {
    barcode.postal_code_missing = true;
    return barcode;
  }
  // For codes ending in "00" the address text does not count, whatever it holds.
  barcode.address_ignored = barcode.zip_code.ends_with(u"00");
  if (!barcode.address_ignored) barcode.address_number = DeriveAddressNumber(address_text);
  barcode.data_text.reserve(barcode.zip_code.size() + barcode.address_number.size());
  barcode.data_text.append(barcode.zip_code).append(barcode.address_number);
  barcode.glyph_line = AddCheckAndFrame(EncodeSymbols(barcode.data_text));
  return barcode;
}

} // namespace cu_main
