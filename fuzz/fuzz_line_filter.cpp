// Arbitrary bytes through the stream form of the tool. See batch_check.h.
#include "fuzz/batch_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure = kasutama_fuzz::CheckLineFilter({data, size});
  if (!failure.empty()) {
    std::fprintf(stderr, "broken rule: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
