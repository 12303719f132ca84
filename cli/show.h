// What the first form of the tool prints for one address.
#pragma once

#include "barcode/generate.h"
#include "barcode/pipeline.h"
#include "cli/text.h"

#include <string>
#include <string_view>

namespace kasutama_cli {

enum class Show { Glyph, Data, Number };

inline std::u16string_view ShownText(const cu_main::Barcode& barcode, Show show) {
  switch (show) {
  case Show::Glyph: return barcode.glyph_line;
  case Show::Data: return barcode.data_text;
  case Show::Number: return barcode.address_number;
  }
  return {};
}

// The window's own missing-postal-code message, in UTF-8.
inline const std::string& MissingPostalCodeMessage() {
  static const std::string message = ToUtf8(cu_main::kMissingPostalCodePrompt);
  return message;
}

} // namespace kasutama_cli
