// Arbitrary UTF-16 through the whole pipeline, with the rules of every result
// checked on each input. See pipeline_input.h for how the bytes are read.
#include "fuzz/pipeline_check.h"
#include "fuzz/pipeline_input.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kasutama_fuzz::PipelineInput input = kasutama_fuzz::DecodePipelineInput({data, size});
  const std::string failure = kasutama_fuzz::CheckPipeline(input);
  if (!failure.empty()) {
    std::fprintf(stderr, "broken rule: %s\n  postal %s + %s\n  address %s\n", failure.c_str(),
                 kasutama_fuzz::Describe(input.text2).c_str(), kasutama_fuzz::Describe(input.text3).c_str(),
                 kasutama_fuzz::Describe(input.address).c_str());
    std::abort();
  }
  return 0;
}
