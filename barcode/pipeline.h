// The stage order, in one place: the driver and the command-line tool both come
// through here.
#pragma once

#include <string>
#include <string_view>

namespace cu_main {

struct Barcode {
  bool postal_code_missing = false; // no usable postal code: nothing below is filled in
  bool address_ignored = false;     // the postal code ends in "00", so the address text does not count
  std::u16string zip_code;          // seven digits, "0000000" when missing
  std::u16string address_number;
  std::u16string data_text;  // zip_code followed by address_number
  std::u16string glyph_line; // 23 glyphs: start, 20 data symbols, check, stop
};

// True for the values of NormalizePostalCode that mean "no postal code".
bool IsMissingPostalCode(std::u16string_view zip_code);

// The address stages, in order, with the hyphen tidying applied twice.
std::u16string DeriveAddressNumber(std::u16string_view address_part);

// The whole pipeline from the joined postal-code text and the address text.
Barcode MakeBarcode(std::u16string_view postal_text, std::u16string_view address_text);

} // namespace cu_main
