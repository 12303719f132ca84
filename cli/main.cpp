// kasutama-cli: the customer barcode from the command line.
//   kasutama-cli POSTAL [ADDRESS]      one address
//   kasutama-cli < lines               POSTAL<TAB>ADDRESS lines
#include "cli/line_filter.h"
#include "cli/show.h"
#include "cli/text.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace {

using kasutama_cli::Show;

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char* const kFooter = R"(Forms:
  kasutama-cli POSTAL [ADDRESS]
      Prints the glyph line of one address and exits 0. POSTAL is the text of
      both postal code boxes joined (for example 1234567 or １２３４５６７);
      ADDRESS is the part of the address after the town name. When the postal
      code is missing or unusable, the message
        ７桁の郵便番号を入力してください
      goes to standard error, nothing to standard output, and the exit status
      is 1; likewise "invalid UTF-8" for an argument that is not UTF-8.

  kasutama-cli [--show WHAT] < FILE
      With no arguments, reads UTF-8 lines POSTAL<TAB>ADDRESS from standard
      input (a line without a TAB is a postal code with an empty address; CRLF
      line ends and a UTF-8 BOM on the first line are accepted) and writes
      exactly one output line per input line, in order. A line that fails
      gives an empty output line and a message on standard error:
        line N: ７桁の郵便番号を入力してください
        line N: invalid UTF-8
      (N counts input lines from 1), and processing goes on. Nothing is
      dropped: lines in equals lines out. Exit status 1 when any line failed,
      else 0.

--show (both forms):
  glyph   the glyph line, 23 characters drawn by the barcode font (default)
  data    the data text: the postal code followed by the address number
  number  the address number alone

Exit status: 0 all made a barcode, 1 some did not, 2 usage error.)";

void PrintMessage(const std::string& message) {
  std::fputs(message.c_str(), stderr);
  std::fputc('\n', stderr);
}

int RunOne(const std::string& postal, const std::string& address, Show show) {
  std::u16string postal16, address16;
  if (!kasutama_cli::Utf8ToUtf16(postal, postal16) || !kasutama_cli::Utf8ToUtf16(address, address16)) {
    PrintMessage("invalid UTF-8");
    return kExitFailed;
  }
  const cu_main::Barcode barcode = cu_main::MakeBarcode(postal16, address16);
  if (barcode.postal_code_missing) {
    PrintMessage(kasutama_cli::MissingPostalCodeMessage());
    return kExitFailed;
  }
  std::string line = kasutama_cli::ToUtf8(kasutama_cli::ShownText(barcode, show));
  line.push_back('\n');
  if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fflush(stdout) != 0)
    return kExitFailed;
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Makes the Japan Post customer barcode (郵便カスタマバーコード) of addresses.",
               "kasutama-cli"};
  app.footer(kFooter);

  const std::map<std::string, Show> show_names{
      {"glyph", Show::Glyph}, {"data", Show::Data}, {"number", Show::Number}};
  std::string show_name = "glyph";
  app.add_option("--show", show_name, "What to print: glyph (default), data or number")
      ->check(CLI::IsMember({"glyph", "data", "number"}));

  std::optional<std::string> postal;
  std::optional<std::string> address;
  app.add_option("POSTAL", postal, "Postal code (both boxes joined)");
  app.add_option("ADDRESS", address, "Address after the town name");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : kExitUsage;
  }

  const Show show = show_names.at(show_name);
  if (postal) return RunOne(*postal, address.value_or(std::string()), show);
  return kasutama_cli::FilterLines(stdin, stdout, stderr, show) ? 0 : kExitFailed;
}
