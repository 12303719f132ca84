// The rules every result of the pipeline must keep, whatever was typed. The
// fuzz target applies them to each input; the unit tests apply them to the
// seed corpus and to the reproducers of past findings.
#pragma once

#include "barcode/pipeline.h"
#include "fuzz/pipeline_input.h"

#include <string>
#include <string_view>

namespace kasutama_fuzz {

// Each check returns the empty string when every rule holds, else a line
// naming the first rule broken.

// Only "0"-"9", "A"-"Z" and "-", no hyphen at an end, doubled or next to a
// letter, and a further tidying changes nothing.
std::string CheckAddressNumber(std::u16string_view number);

// 23 glyphs framed by start and stop, check values adding up to a multiple of
// 19, and data symbols that read back to the data text (cut at 20 symbols).
std::string CheckGlyphLine(std::u16string_view glyph_line, std::u16string_view data_text);

// One result of MakeBarcode against the postal text it was made from.
std::string CheckBarcode(std::u16string_view postal_text, const cu_main::Barcode& barcode);

// Everything: each stage on the raw text, the whole pipeline, the address
// number against an independent reading of the tidying rules, and the driver
// through a fake window agreeing with the pipeline.
std::string CheckPipeline(const PipelineInput& input);

} // namespace kasutama_fuzz
