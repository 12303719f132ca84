// kasutama-cli: the customer barcode from the command line.
//   kasutama-cli POSTAL [ADDRESS]      one address
//   kasutama-cli < lines               POSTAL<TAB>ADDRESS lines
//   kasutama-cli batch [FILE]          a CSV address list
//   kasutama-cli render POSTAL [ADDRESS] -o FILE
#include "cli/batch.h"
#include "cli/line_filter.h"
#include "cli/render.h"
#include "cli/show.h"
#include "cli/text.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
#include <map>
#include <optional>
#include <string>

namespace {

using kasutama_cli::Show;

// Also returned when the result line could not be written to standard output.
constexpr int kExitFailed = 1;
// Also returned when the render form cannot draw its file or the batch form cannot make its
// directory.
constexpr int kExitUsage = 2;

// The exit codes and the --show names are written out by hand here, so a change to the constants
// above or to the option in main has to be repeated in this text.
const char* const kFooter = R"(Forms:
  kasutama-cli POSTAL [ADDRESS]
      Prints the glyph line of one address and exits 0. POSTAL is the text of
      both postal code boxes joined (for example 1234567 or １２３４５６７);
      ADDRESS is the part of the address after the town name. When the postal
      code is missing or unusable, the message
        ７桁の郵便番号を入力してください
      goes to standard error, nothing to standard output, and the exit status
      is 1; likewise "invalid UTF-8" for an argument that is not UTF-8.
      Put -- before POSTAL when the address begins with "-".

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

  kasutama-cli batch [FILE]      a CSV address list (see batch --help)
  kasutama-cli render POSTAL [ADDRESS] -o FILE   the barcode as SVG, PDF or PNG

--show (first two forms):
  glyph   the glyph line, 23 characters drawn by the barcode font (default)
  data    the data text: the postal code followed by the address number
  number  the address number alone

Exit status: 0 all made a barcode, 1 some did not, 2 usage or file error.)";

// The reasons listed here are typed by hand; "undecodable bytes" and "unterminated quote" have to
// stay equal to what Describe returns for a RecordError.
const char* const kBatchFooter = R"(Reads a CSV list (FILE, or standard input when FILE is missing or "-") and
writes it to standard output with four columns appended to every record:
address_number, barcode_data, glyph_line and error (empty when fine).

CSV: fields separated by commas; fields in double quotes may hold commas,
line breaks and doubled quotes; lines end in CR LF, LF or CR; a blank line is
a record of one empty field. Output line ends follow the input's first record.

Header: with --header auto (the default) the first record is a header row
when a column is given by name, or when its postal field holds text without
any digit. A header row is copied with the four column names appended and is
not counted as a record.

Encodings: --encoding auto takes UTF-8 (with or without a BOM) when the text
decodes as UTF-8, else CP932 (Windows Shift_JIS with the NEC and IBM
extensions, as Excel saves it). The output is UTF-8 unless --output-encoding
cp932 is given; characters CP932 lacks are then written as "?".

Every input record gives exactly one output record, in order. A record that
makes no barcode gets empty barcode columns, its reason in the error column,
and a message on standard error:
  record N (line L): reason
where N counts records from 1 (the header not included) and L is the line on
which the record starts. Reasons: ７桁の郵便番号を入力してください (the postal
code is missing or unusable), missing column C, undecodable bytes,
unterminated quote, not representable in CP932.

A progress bar with rate and time left goes to standard error when it is a
terminal and FILE is a regular file, unless --quiet.

--render DIR also draws each record's barcode into DIR/N.svg (or .pdf, .png
with --format), N being the record number.

Exit status: 0 every record made a barcode, 1 some did not, 2 usage or file
error (nothing is written then).)";

const char* const kRenderFooter =
    R"(Draws the bars from the bar table at Japan Post's dimensions: at 10 pt a bar
is 0.6 mm wide at a pitch of 1.2 mm, long bars are 3.6 mm, semi-long bars
2.4 mm and timing bars 1.2 mm high (the middle third); all of it scales with
--size / 10. A quiet zone of 2 mm surrounds the bars at every size.

The file's extension picks the format: .svg (sizes in millimetres), .pdf (a
page the size of the barcode, rounded to whole points) or .png (--dpi).

Exit status: 0 drawn, 1 the postal code is missing or unusable (the message
７桁の郵便番号を入力してください on standard error, no file), 2 usage or file
error.)";

// Uses fputs rather than a printf format, so a percent sign in a path or message is printed as it
// stands.
void PrintMessage(const std::string& message) {
  std::fputs(message.c_str(), stderr);
  std::fputc('\n', stderr);
}

// The barcode of one address given as arguments, or nullopt after saying why not.
std::optional<cu_main::Barcode> BarcodeOfArguments(const std::string& postal, const std::string& address) {
  // Both texts are decoded before the postal code is judged, so bad bytes in the address are
  // reported as invalid UTF-8 even when the postal code is unusable too.
  std::u16string postal16, address16;
  if (!kasutama_cli::Utf8ToUtf16(postal, postal16) || !kasutama_cli::Utf8ToUtf16(address, address16)) {
    PrintMessage("invalid UTF-8");
    return std::nullopt;
  }
  cu_main::Barcode barcode = cu_main::MakeBarcode(postal16, address16);
  if (barcode.postal_code_missing) {
    PrintMessage(kasutama_cli::MissingPostalCodeMessage());
    return std::nullopt;
  }
  return barcode;
}

// The reason for a missing barcode has already been printed by BarcodeOfArguments, so this only
// turns it into an exit status.
int RunOne(const std::string& postal, const std::string& address, Show show) {
  const std::optional<cu_main::Barcode> barcode = BarcodeOfArguments(postal, address);
  if (!barcode) return kExitFailed;
  std::string line = kasutama_cli::ToUtf8(kasutama_cli::ShownText(*barcode, show));
  line.push_back('\n');
  // fwrite may do no more than fill the stdio buffer, so a full disk can show up only at the
  // flush. Both results are checked, or a lost line would still exit with 0.
  if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fflush(stdout) != 0)
    return kExitFailed;
  return 0;
}

// Shared by batch and render so that both take the same drawing options. CLI11 keeps references to
// the fields of options, which therefore has to outlive the parse.
void AddRenderOptions(CLI::App& command, kasutama_cli::RenderOptions& options) {
  // The limits come from the constants, but the numbers in the help text are typed by hand and
  // have to follow them.
  command.add_option("--size", options.size_pt, "Barcode size in points, 8 to 11.5 (default 10)")
      ->check(CLI::Range(kasutama_cli::kMinSizePt, kasutama_cli::kMaxSizePt));
  command.add_option("--dpi", options.dpi, "PNG resolution (default 600)")->check(CLI::Range(72, 4800));
  command.add_flag("--text", options.text, "Print the glyph line and the address number under the bars");
}

} // namespace

// Binds the options to local variables, parses once, then runs exactly one form, tried in the
// order render, batch, one address, stream. The variables hold their defaults until app.parse has
// run, so whatever is derived from them, such as the batch encodings and columns, is worked out
// after it.
int main(int argc, char** argv) {
  CLI::App app{"Makes the Japan Post customer barcode (郵便カスタマバーコード) of addresses.",
               "kasutama-cli"};
  app.footer(kFooter);
  // The minimum of 0 keeps the two forms without a subcommand legal; the maximum of 1 stops batch
  // and render from being combined.
  app.require_subcommand(0, 1);

  // The keys have to match the IsMember list below, because the lookup near the end of main uses
  // at(), which throws for an unknown name.
  const std::map<std::string, Show> show_names{
      {"glyph", Show::Glyph}, {"data", Show::Data}, {"number", Show::Number}};
  std::string show_name = "glyph";
  app.add_option("--show", show_name, "What to print: glyph (default), data or number")
      ->check(CLI::IsMember({"glyph", "data", "number"}));
  // Optional, so that an unset POSTAL can select the stream form at the end of main.
  std::optional<std::string> postal;
  std::optional<std::string> address;
  app.add_option("POSTAL", postal, "Postal code (both boxes joined)");
  app.add_option("ADDRESS", address, "Address after the town name");

  // batch
  CLI::App* batch = app.add_subcommand("batch", "Add the barcode to every record of a CSV address list");
  batch->footer(kBatchFooter);
  std::string batch_file = "-";
  kasutama_cli::BatchOptions batch_options;
  // These stay text until the parse is over and are then translated into batch_options. The column
  // defaults go through the same Column::Parse as a user's value.
  std::string encoding = "auto", output_encoding = "utf-8", postal_columns = "1", address_column = "2";
  std::string header = "auto";
  std::string render_dir, render_format = "svg";
  // Separate from render_options below, since each subcommand registers its own --size, --dpi and
  // --text and each needs its own target.
  kasutama_cli::RenderOptions batch_render;
  batch->add_option("FILE", batch_file, "CSV file; standard input when missing or -");
  batch->add_option("--encoding", encoding, "Input encoding: auto (default), utf-8 or cp932")
      ->check(CLI::IsMember({"auto", "utf-8", "utf8", "cp932"}, CLI::ignore_case));
  batch->add_option("--output-encoding", output_encoding, "Output encoding: utf-8 (default) or cp932")
      ->check(CLI::IsMember({"utf-8", "utf8", "cp932"}, CLI::ignore_case));
  batch->add_option(
      "--postal", postal_columns,
      "Postal code column, by header name or number from 1 (default 1); COL,COL joins two columns");
  batch->add_option("--address", address_column, "Address column, by header name or number (default 2)");
  batch->add_option("--header", header, "First record is a header row: auto (default), yes or no")
      ->check(CLI::IsMember({"auto", "yes", "no"}));
  batch->add_flag("-q,--quiet", batch_options.quiet, "No progress bar");
  batch->add_option("--render", render_dir, "Also draw each barcode into DIR/N.svg");
  batch->add_option("--format", render_format, "Format of --render files: svg (default), pdf or png")
      ->check(CLI::IsMember({"svg", "pdf", "png"}));
  AddRenderOptions(*batch, batch_render);

  // render
  CLI::App* render = app.add_subcommand("render", "Draw the barcode of one address as SVG, PDF or PNG");
  std::string render_postal, render_address, render_output;
  kasutama_cli::RenderOptions render_options;
  render->footer(kRenderFooter);
  // A missing POSTAL or -o is already a parse error and exits with 2, so the render branch can
  // take both as given. ADDRESS may be left out and is then an empty string.
  render->add_option("POSTAL", render_postal, "Postal code (both boxes joined)")->required();
  render->add_option("ADDRESS", render_address, "Address after the town name");
  render->add_option("-o,--output", render_output, "Output file: .svg (sizes in mm), .pdf or .png")
      ->required();
  AddRenderOptions(*render, render_options);

#ifdef _WIN32
  // Bytes in, bytes out: no CRLF translation behind the reader's back.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports --help by throwing, with exit code 0. Its codes for real errors differ by
    // kind, so all of them are folded into kExitUsage.
    const int code = app.exit(e);
    return code == 0 ? 0 : kExitUsage;
  }

  // An App converts to true once the parse has met its subcommand.
  if (*render) {
    // The extension is checked before the barcode is made, so a bad file name exits with 2 even
    // when the postal code is unusable as well.
    const std::optional<kasutama_cli::ImageFormat> format = kasutama_cli::FormatOfPath(render_output);
    if (!format) {
      PrintMessage("the output file must end in .svg, .pdf or .png");
      return kExitUsage;
    }
    const std::optional<cu_main::Barcode> barcode = BarcodeOfArguments(render_postal, render_address);
    if (!barcode) return kExitFailed;
    // A named object, so it lives until the return and covers the whole drawing call.
    const kasutama_cli::RenderSession session;
    // An empty string means the file was drawn; anything else is the message to show.
    const std::string problem = kasutama_cli::RenderBarcode(*barcode, render_output, *format, render_options);
    if (!problem.empty()) {
      PrintMessage(problem);
      return kExitUsage;
    }
    return 0;
  }

  if (*batch) {
    // Declared outside the --render block because drawing happens later, inside RunBatch; a
    // session local to that block would be gone by then. It stays empty when nothing is to be
    // drawn.
    std::optional<kasutama_cli::RenderSession> session;
    // Changes only A to Z, whatever the locale: 'C' - 'A' + 'a' is 'c', while digits and hyphens
    // pass through.
    auto lower = [](std::string s) {
      for (char& c : s)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      return s;
    };
    // check() tests a value without rewriting it, so with ignore_case a typed "CP932" arrives here
    // in capitals and would miss the comparisons below.
    encoding = lower(encoding);
    // The parser has let through only four spellings, so the last branch stands for both "utf-8"
    // and "utf8".
    batch_options.input_encoding = encoding == "auto"    ? kasutama_cli::Encoding::Auto
                                   : encoding == "cp932" ? kasutama_cli::Encoding::Cp932
                                                         : kasutama_cli::Encoding::Utf8;
    batch_options.output_cp932 = lower(output_encoding) == "cp932";
    // Not lowered first, because --header is checked with case and "YES" is already refused by the
    // parser.
    batch_options.header = header == "yes"  ? kasutama_cli::Header::Yes
                           : header == "no" ? kasutama_cli::Header::No
                                            : kasutama_cli::Header::Auto;
    // Emptied so that the list holds just the columns of --postal or its default "1".
    batch_options.postal.clear();
    // "3,4" gives two columns, in that order. split returns one element even for empty text, so
    // front() below has something to refer to.
    for (const std::string& part : CLI::detail::split(postal_columns, ',')) {
      batch_options.postal.push_back(kasutama_cli::Column::Parse(part));
    }
    batch_options.address = kasutama_cli::Column::Parse(address_column);
    for (const auto* column : {&batch_options.postal.front(), &batch_options.address}) {
      if (column->name.empty() && column->number == 0) {
        PrintMessage("columns are numbered from 1");
        return kExitUsage;
      }
    }
    if (!render_dir.empty()) {
      std::error_code error;
      // The error_code form reports failure without throwing, and a directory that already exists
      // is no error. It runs before RunBatch, so a bad directory stops the run before any record
      // is processed.
      std::filesystem::create_directories(render_dir, error);
      if (error) {
        PrintMessage("cannot make " + render_dir + ": " + error.message());
        return kExitUsage;
      }
      session.emplace();
      // FormatOfPath works on a path, hence the added dot: "png" becomes ".png". The result is
      // used untested because --format accepts only the three endings that the render form names.
      const kasutama_cli::ImageFormat format = *kasutama_cli::FormatOfPath("." + render_format);
      // The directory and the drawing options are captured by reference, since they live in main
      // until after RunBatch returns. format is local to this block and has to be copied.
      batch_options.on_barcode = [&render_dir, &batch_render, format](const cu_main::Barcode& barcode,
                                                                      std::uint64_t number) {
        // Record 12 drawn as SVG goes to 12.svg inside the directory; the name comes from the
        // number alone, so a file of that name from an earlier run is the target again.
        const std::string path = (std::filesystem::path(render_dir) /
                                  (std::to_string(number) + "." + kasutama_cli::Extension(format)))
                                     .string();
        // The problem text goes back to the caller of on_barcode and is not printed here, unlike
        // in the render form.
        return kasutama_cli::RenderBarcode(barcode, path, format, batch_render);
      };
    }
    // The result is passed on unchanged as the exit status, so RunBatch has to keep to the codes
    // in the help text.
    return kasutama_cli::RunBatch(batch_options, batch_file, stdin, stdout, stderr);
  }

  // at() finds its key: the name is either the default "glyph" or one that IsMember let through.
  const Show show = show_names.at(show_name);
  // A missing ADDRESS is treated like an empty one, as for a stream line without a TAB.
  if (postal) return RunOne(*postal, address.value_or(std::string()), show);
  return kasutama_cli::FilterLines(stdin, stdout, stderr, show) ? 0 : kExitFailed;
}
