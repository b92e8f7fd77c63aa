/*
 * Turns the arguments of the program into a TCommandLine, or raises EUsageError at the first thing
 * wrong with them. ParseCommandLine declares the commands and their options to CLI11, whose
 * callbacks store datasets, parameters and variables in the order given. What --stream, --master
 * and --link say is only collected during the parse, since they name datasets that may come later
 * on the line. After the parse, the checks of the command and of unique names run first, then the
 * collected texts are applied to the datasets. Nothing here opens a database; QuerySql reads a
 * query file when its caller wants the SQL, not during the parse.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "cli/settings.h"
#include "cli/usage_error.h"
#include "data/boolean_text.h"
#include "data/iso_datetime.h"
#include "data/source_file.h"
#include "platform/float_convert.h"

namespace zortf {

namespace {

// Being noreturn, it lets callers go on without an else: Follow uses its pointer right after the
// test for null.
[[noreturn]] void Usage(const std::string& message) { throw EUsageError(Utf8ToString(message)); }

// Splits "NAME=VALUE" at its first '='; the name must not be empty.
std::pair<std::string, std::string> NameValue(const std::string& option, const std::string& form,
                                              const std::string& text) {
  // Only the first '=' splits, so the value may hold more of them: Orders=SELECT * FROM t WHERE
  // a=1 gives Orders and the whole SELECT.
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) Usage(option + " expects " + form + ", not '" + text + "'");
  return {text.substr(0, eq), text.substr(eq + 1)};
}

// A dataset alias is how templates name the dataset: letters, digits and '_'.
String Alias(const std::string& option, const std::string& alias) {
  // An empty alias is refused too. The loop lets only ASCII through, which the conversion by Ascii
  // relies on, and no ':' either, so --link can split its sides at the first colon.
  bool ok = !alias.empty();
  for (char c : alias)
    ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
  if (!ok) Usage(option + ": the dataset alias '" + alias + "' may hold only letters, digits and _");
  return Ascii(alias);
}

// An integer when the text is one as written: an optional '-' and digits without leading zeros, so
// that a postal code such as 05022 stays text.
TQueryParamValue ParamValue(const std::string& text) {
  int64_t n = 0;
  // "0" and "-5" pass; "05", "-07", "-0" and "+5" do not, because the integer would not give back
  // the text as typed.
  bool canonical = !text.empty() && text != "-0" && text.find('+') == std::string::npos &&
                   !(text[0] == '0' && text.size() > 1) && !(text.rfind("-0", 0) == 0);
  if (canonical) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    // Both tests are needed: "12a" parses as 12 but stops before the end, and 9223372036854775808
    // does not fit in 64 bits. Either one stays text instead of becoming another number or an
    // error.
    if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return n;
  }
  return Utf8ToString(text);
}

// One leading ':', '@' or '$' is dropped, so :OrderID=5 and OrderID=5 name the same parameter and
// CheckUnique sees them as equal. NameValue has refused an empty name, so name[0] exists; ":=5"
// becomes empty only here and is refused after the erase.
TQueryParam Param(const std::string& text) {
  auto [name, value] = NameValue("--param", "NAME=VALUE", text);
  if (name[0] == ':' || name[0] == '@' || name[0] == '$') name.erase(0, 1);
  if (name.empty()) Usage("--param expects NAME=VALUE, not '" + text + "'");
  return {Utf8ToString(name), ParamValue(value)};
}

// Without a type the variable is a string. The type is looked for only before the '=', so Path=a:b
// is the string a:b, while Total:number=12 is a number named Total. A colon in the name always
// starts a type, and an unknown one is an error, not part of the name.
TVarOption Var(const std::string& text) {
  auto [head, value] = NameValue("--var", "NAME=VALUE or NAME:TYPE=VALUE", text);
  TVarOption v{Trim(Utf8ToString(head)), zodtString, Utf8ToString(value), false};
  size_t colon = head.rfind(':');
  if (colon != std::string::npos) {
    std::string type = head.substr(colon + 1);
    v.name = Trim(Utf8ToString(head.substr(0, colon)));
    if (type == "number") {
      Extended x = 0;
      TFormatSettings dot;
      if (!TryStrToFloat(v.text, x, dot)) Usage("--var " + text + ": '" + value + "' is not a number");
      v.type = zodtNumber;
      // The text is written anew from the parsed number with the same format settings, so later
      // readers get one form whatever the spelling typed.
      v.text = FloatToStr(x, dot);
    } else if (type == "bool") {
      // The result goes into truth; text keeps the word as typed.
      bool found = TryTextToBoolean(v.text, v.truth);
      if (!found) Usage("--var " + text + ": '" + value + "' is not true or false");
      v.type = zodtBoolean;
    } else if (type == "date") {
      TDateTime d = 0;
      // The length test admits only the ten characters of YYYY-MM-DD, whatever else the ISO reader
      // would take.
      if (value.size() != 10 || !TryIsoTextToDateTime(value, d))
        Usage("--var " + text + ": '" + value + "' is not a date written YYYY-MM-DD");
      v.type = zodtDateTime;
      // A date is stored as its text in braces: {YYYY-MM-DD}.
      v.text = u"{" + v.text + u"}";
    } else {
      Usage("--var " + text + ": unknown type '" + type + "'; the types are number, bool and date");
    }
  }
  // Tested last because NameValue sees only the whole head: ":number=5" and a name of blanks get
  // past it and turn out empty after the split and the trim.
  if (v.name.empty()) Usage("--var expects NAME=VALUE or NAME:TYPE=VALUE, not '" + text + "'");
  return v;
}

// The data options that render, check and batch share; --dataset is for check only, --stream for
// the others.
void AddData(CLI::App& sub, TCommandLine& cl, std::vector<std::string>& streams, std::vector<std::string>& masters,
             std::vector<std::string>& links, bool check) {
  using Kind = TDataOption::Kind;
  // Registers one option whose values go to cl.data. trigger_on_parse runs the callback as each
  // option is met; otherwise CLI11 would run the callbacks option by option after the parse, and a
  // --csv given between two --query options would lose its place in the order of the datasets. The
  // inner lambda copies name, kind and form because it runs after this function has returned.
  auto dataset = [&sub, &cl](const char* name, Kind kind, const char* form) {
    sub.add_option_function<std::string>(
           name,
           [&cl, name, kind, form](const std::string& text) {
             auto [alias, source] = NameValue(name, form, text);
             cl.data.push_back({kind, Alias(name, alias), source});
           })
        ->trigger_on_parse()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  };
  sub.add_option("--db", cl.database);
  dataset("--query", Kind::kQuery, "ALIAS=SQL");
  dataset("--csv", Kind::kCSV, "ALIAS=FILE");
  dataset("--json", Kind::kJSON, "ALIAS=FILE");
  if (check)
    sub.add_option_function<std::string>(
           "--dataset", [&cl](const std::string& alias) { cl.data.push_back({Kind::kEmpty, Alias("--dataset", alias), {}}); })
        ->trigger_on_parse()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  else
    sub.add_option("--stream", streams)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->expected(1);
  // expected(1) makes each --master take one value. A vector option would otherwise go on taking
  // the arguments after it, the template file among them.
  sub.add_option("--master", masters)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->expected(1);
  sub.add_option("--link", links)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->expected(1);
  sub.add_option_function<std::string>("--param", [&cl](const std::string& t) { cl.params.push_back(Param(t)); })
      ->trigger_on_parse()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  sub.add_option("--max-query-file", cl.sourceLimits.MaxQueryFileSize)->check(CLI::NonNegativeNumber);
  sub.add_option("--max-csv-field", cl.sourceLimits.MaxCSVFieldSize)->check(CLI::NonNegativeNumber);
  sub.add_option("--max-json", cl.sourceLimits.MaxJSONSize)->check(CLI::NonNegativeNumber);
}

// The settings of the report, which every command that reads the template takes.
void AddSettings(CLI::App& sub, TCommandLine& cl) {
  // Var runs during the parse, so a bad value is reported before any check that follows the parse.
  sub.add_option_function<std::string>("--var", [&cl](const std::string& t) { cl.vars.push_back(Var(t)); })
      ->trigger_on_parse()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  sub.add_option("--option", cl.options)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->expected(1);
  sub.add_option("--true", cl.trueValue);
  sub.add_option("--false", cl.falseValue);
  // A value out of range is a CLI::ParseError, which ParseCommandLine reports as a usage error.
  sub.add_option("--lang", cl.lang)->check(CLI::Range(0, 65535));
  sub.add_option("--max-output", cl.maxOutput)->check(CLI::NonNegativeNumber);
  sub.add_option("--charset", cl.charset)->check(CLI::Range(0, 255));
  sub.add_option("--codepage", cl.codePage);
  sub.add_option("--locale", cl.locale);
  sub.add_flag("--unicode", cl.unicode);
  sub.add_option("--picture-dir", cl.pictureDir);
}

// Marks the queries that --stream names.
void MarkStreamed(TCommandLine& cl, const std::vector<std::string>& streams) {
  for (const std::string& alias : streams) {
    // Only queries match, so naming a CSV or JSON dataset ends in the same error as an unknown
    // alias. The first match is enough because CheckUnique has run before.
    auto it = std::find_if(cl.data.begin(), cl.data.end(), [&](const TDataOption& d) {
      return d.kind == TDataOption::Kind::kQuery && SameTextAscii(d.alias, Utf8ToString(alias));
    });
    if (it == cl.data.end()) Usage("--stream " + alias + ": no --query gives the dataset " + alias);
    it->stream = true;
  }
}

// Returns null when no option gives the alias. The pointer leads into cl.data and holds only while
// nothing is added there, which is so once the parse is over.
TDataOption* FindData(TCommandLine& cl, const String& alias) {
  for (TDataOption& d : cl.data)
    if (SameTextAscii(d.alias, alias)) return &d;
  return nullptr;
}

// Makes `detail` follow `master`; a dataset follows one master only.
TDataOption& Follow(TCommandLine& cl, const std::string& option, const String& detail, const String& master) {
  TDataOption* d = FindData(cl, detail);
  if (!d) Usage(option + ": no data option gives the dataset " + StringToUtf8(detail));
  // A second option for the same detail passes only when it names the same master and a link is
  // already stored, that is, for a further --link pair. Lines:A=Orders:A and then Lines:B=Orders:B
  // is accepted; a second --master, a --link after a --master, or another master is refused. An
  // empty link beside a master therefore means that --master set it.
  if (!d->master.empty() && (!SameTextAscii(d->master, master) || d->link.empty()))
    Usage(option + ": " + StringToUtf8(detail) + " follows " + StringToUtf8(d->master) + " already (" + d->linkOption +
          ")");
  // The first option is kept, so that the message above can quote what the new one conflicts with.
  if (d->master.empty()) d->linkOption = option;
  d->master = master;
  return *d;
}

// Marks the details that --master and --link name. A master that no option names may be the
// detail of a nested JSON file, which is known once the file is read.
void MarkDetails(TCommandLine& cl, const std::vector<std::string>& masters, const std::vector<std::string>& links) {
  // All --master options come before all --link options, wherever they stood on the line, so a
  // detail given both is reported at its --link.
  for (const std::string& text : masters) {
    const std::string option = "--master " + text;
    auto [detail, master] = NameValue("--master", "DETAIL=MASTER", text);
    TDataOption& d = Follow(cl, option, Alias("--master", detail), Alias("--master", master));
    if (d.kind != TDataOption::Kind::kQuery)
      Usage(option + ": " + detail + " is not a --query; link it with --link " + detail + ":FIELD=" + master + ":FIELD");
  }
  for (const std::string& text : links) {
    const std::string option = "--link " + text;
    const std::string form = "DETAIL:FIELD=MASTER:FIELD";
    auto [left, right] = NameValue("--link", form, text);
    // Lines:OrderID=Orders:ID becomes the detail Lines, the master Orders and the field pair
    // OrderID, ID. The tests below refuse an empty field; an empty alias is left to Alias.
    const size_t l = left.find(':'), r = right.find(':');
    if (l == std::string::npos || r == std::string::npos || l + 1 == left.size() || r + 1 == right.size())
      Usage("--link expects " + form + ", not '" + text + "'");
    TDataOption& d = Follow(cl, option, Alias("--link", left.substr(0, l)), Alias("--link", right.substr(0, r)));
    // This relies on MarkStreamed having set the flag already.
    if (d.stream)
      Usage(option + ": " + left.substr(0, l) + " is read with --stream; a streamed query follows its master with --master");
    // Added only after Follow has accepted the option, since Follow reads an empty link as a
    // detail taken by --master.
    d.link.push_back({Utf8ToString(left.substr(l + 1)), Utf8ToString(right.substr(r + 1))});
  }
}

// The part of the rows that --shard K/N asks for: whole numbers, 1 <= K <= N.
TShard Shard(const std::string& text) {
  // The digit test comes first because from_chars would accept a minus sign. A number too large
  // for int fails through r.ec.
  auto number = [](std::string_view digits, int& value) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return r.ec == std::errc() && r.ptr == digits.data() + digits.size();
  };
  const std::string_view all(text);
  const size_t slash = all.find('/');
  TShard shard;
  // "1/2/3" fails because the second part, "2/3", is not all digits. From 1 <= K <= N follows N >=
  // 1, which PlanDocuments needs when it divides by the count. With 2/4 it keeps the rows where
  // (row - 1) % 4 is 1: rows 2, 6, 10 and so on.
  if (slash == std::string_view::npos || !number(all.substr(0, slash), shard.index) ||
      !number(all.substr(slash + 1), shard.count) || shard.index < 1 || shard.index > shard.count)
    Usage("--shard " + text + ": expects K/N, part K of N parts with 1 <= K <= N, such as 2/4");
  return shard;
}

// What batch needs besides the template: the --each query, its database, and a pattern of files.
void CheckBatch(const TCommandLine& cl) {
  // Runs before the output format is looked up, so that lookup gets a pattern that is neither
  // empty nor "-".
  if (cl.each.empty()) Usage("batch needs --each SQL, the query with one row per document");
  if (cl.database.empty()) Usage("--each needs --db FILE, the database it runs on");
  if (cl.outputFile.empty()) Usage("batch needs -o PATTERN, such as 'out/Invoice_{OrderID}.rtf'");
  if (cl.outputFile == "-") Usage("batch writes one file per document; -o - is not possible");
}

// Options that may be given once only, and names that must be unique.
void CheckUnique(const TCommandLine& cl) {
  // FindData and MarkStreamed take the first dataset that matches, which is the right one only
  // because duplicates end here. The aliases made for arrays nested in a JSON file are not among
  // these.
  for (size_t i = 0; i < cl.data.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (SameTextAscii(cl.data[i].alias, cl.data[j].alias))
        Usage("the dataset alias " + StringToUtf8(cl.data[i].alias) + " is given twice");
  for (size_t i = 0; i < cl.params.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (SameTextAscii(cl.params[i].name, cl.params[j].name))
        Usage("the parameter " + StringToUtf8(cl.params[i].name) + " is given twice");
  // The type is not part of the name, so Total=1 and Total:number=2 clash.
  for (size_t i = 0; i < cl.vars.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (SameTextAscii(cl.vars[i].name, cl.vars[j].name))
        Usage("the variable " + StringToUtf8(cl.vars[i].name) + " is given twice");
}

// Breaks text at blanks into lines of at most `width` characters, the later ones indented.
std::string Wrapped(const std::string& text, size_t indent, size_t width) {
  // The first line gets no indent, as the caller has already written that far; column starts at
  // indent to account for it. With indent 4 and width 10, "ab cde fg" puts "ab cde" on the first
  // line, ending at column 10, and "fg" on the next after four blanks.
  std::string out;
  size_t column = indent;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    // The test of column > indent keeps a word longer than the line from causing an empty line: it
    // stands alone and runs over the width.
    if (column > indent && column + 1 + word.size() > width) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (column > indent) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    start = end + 1;
  }
  return out;
}

}  // namespace

// The names after --option come from OptionNames(), wrapped with an indent of 28, the column where
// the descriptions begin; moving that column means changing the 28 too. The limits quoted, such as
// 1 MiB, are plain text and do not follow the values in TCommandLine.
std::string HelpText() {
  return "usage:\n"
         "  zortf render TEMPLATE -o OUTPUT [data] [settings]   write the filled document (-o - for stdout)\n"
         "  zortf check  TEMPLATE [data] [settings]             compile only: report every error with its\n"
         "                                                      place (FILE:LINE:COLUMN: message), or OK\n"
         "  zortf inspect TEMPLATE [--json] [settings]          list the tags with the fields, variables and\n"
         "                                                      functions each uses, and the blocks\n"
         "  zortf batch  TEMPLATE --each SQL -o PATTERN [data] [settings] [-j N] [--shard K/N]\n"
         "                          one document per row of --each, named by PATTERN such as\n"
         "                          'out/Invoice_{OrderID}.rtf'; the row's columns bind :OrderID ... in\n"
         "                          every query; N documents are made at the same time; --shard K/N\n"
         "                          makes only part K of N parts, the rows whose index from 0 leaves\n"
         "                          K - 1 when divided by N\n"
         "  zortf --help | --version\n"
         "\n"
         "data, registered as datasets in the order given (so the first is also A, the second B, ...):\n"
         "  --db FILE                 the SQLite database for the --query options\n"
         "  --query ALIAS=SQL         a dataset from a query; SQL may be @FILE to read it from a file\n"
         "  --param NAME=VALUE        binds :NAME in every query (an integer when VALUE is one, else text)\n"
         "  --csv ALIAS=FILE          a dataset from a CSV file\n"
         "  --json ALIAS=FILE         a dataset from a JSON file\n"
         "  --dataset ALIAS           check only: an empty dataset, so that the alias resolves\n"
         "  --stream ALIAS            reads the query ALIAS row by row as the template scans it, instead of\n"
         "                            loading it first; the template may then only move forward in it\n"
         "  --master DETAIL=MASTER    the query DETAIL follows the current record of MASTER: its parameters\n"
         "                            that name a field of MASTER take that field's value\n"
         "  --link DETAIL:FIELD=MASTER:FIELD\n"
         "                            DETAIL shows only its records whose FIELD equals MASTER's FIELD at\n"
         "                            MASTER's current record; give one --link per pair of fields\n"
         "  A JSON file whose records hold arrays of records makes a detail per array, named\n"
         "  ALIAS_KEY (see docs/cli.md, Master and detail)\n"
         "  --max-query-file N --max-csv-field N --max-json N\n"
         "                            the most bytes read of a query file (1 MiB), of one CSV field\n"
         "                            (64 MiB) and of a JSON file (1 GiB)\n"
         "\n"
         "settings:\n"
         "  --var NAME=VALUE          a string report variable; NAME:number=, NAME:bool=, NAME:date=YYYY-MM-DD\n"
         "                            for the other types\n"
         "  --option NAME             " + Wrapped(OptionNames(), 28, 100) + "\n"
         "  --true TEXT --false TEXT --lang N --charset N --unicode --codepage N --locale NAME\n"
         "  --max-output N            the most bytes a document may have (1 GiB)\n"
         "  --picture-dir DIR         picture files named in the template must lie in DIR (after .. and\n"
         "                            symbolic links); any other is written as one that cannot be loaded\n"
         "\n"
         "An OUTPUT or PATTERN ending in .rtf, .doc (or in no extension) is written as RTF; one ending in\n"
         ".pdf, .docx or .odt is converted by LibreOffice: soffice, or the program that ZORTF_SOFFICE names.\n"
         "\n"
         "exit status: 0 done, 1 the report (or a document of batch) failed, 2 a usage or data-source error\n";
}

// Help and version return early with only the command decided, so neither needs a template or a
// command. Arguments that nobody takes, and values refused during the parse, are reported even
// when --help is given.
TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine cl;
  CLI::App app{"zortf", "zortf"};
  // Removes CLI11's own help flag, which ends the parse with an exception that the catch below
  // would report as a usage error. The plain flag added next only sets a bool, shared with the
  // commands.
  app.set_help_flag();
  bool help = false, version = false;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  CLI::App* render = app.add_subcommand("render");
  CLI::App* check = app.add_subcommand("check");
  CLI::App* inspect = app.add_subcommand("inspect");
  CLI::App* batch = app.add_subcommand("batch");
  // No command at all is allowed here, for zortf --help; otherwise its absence is reported after
  // the parse in the program's own words.
  app.require_subcommand(0, 1);
  std::vector<std::string> streams, masters, links;
  // The commands write to the same fields of cl, which is possible because at most one of them is
  // parsed.
  for (CLI::App* sub : {render, check, inspect, batch}) {
    sub->set_help_flag();
    sub->add_flag("-h,--help", help);
    sub->add_option("TEMPLATE", cl.templateFile);
    if (sub != inspect) AddData(*sub, cl, streams, masters, links, sub == check);
    AddSettings(*sub, cl);
  }
  inspect->add_flag("--json", cl.json);
  render->add_option("-o,--output", cl.outputFile);
  batch->add_option("-o,--output", cl.outputFile);
  batch->add_option("--each", cl.each);
  batch->add_option("-j,--jobs", cl.jobs)->check(CLI::Range(1, 64));
  // Kept as text until the parse is over; when it is not given, cl.shard keeps its default.
  std::optional<std::string> shard;
  batch->add_option("--shard", shard);

  // Arguments nobody takes are reported by us, one at a time, in the order given.
  app.allow_extras();
  render->allow_extras();
  check->allow_extras();
  inspect->allow_extras();
  batch->allow_extras();
  // CLI11 takes the arguments of a vector from its back and uses the vector up, hence a reversed
  // copy.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // Only CLI11's own errors are turned into usage errors here; those the callbacks raise through
    // Usage are not ParseErrors and pass through.
    Usage(e.what());
  }
  // The true includes what the commands left over. Both branches raise, so only the first such
  // argument is reported. A lone "-" counts as an argument, not an option.
  for (const std::string& extra : app.remaining(true)) {
    if (extra.size() > 1 && extra[0] == '-') Usage("unknown option " + extra + " (zortf --help lists them)");
    Usage("unexpected argument '" + extra + "'");
  }
  if (help) {
    cl.command = TCommand::kHelp;
    return cl;
  }
  if (version) {
    cl.command = TCommand::kVersion;
    return cl;
  }
  if (render->parsed()) cl.command = TCommand::kRender;
  else if (check->parsed()) cl.command = TCommand::kCheck;
  else if (inspect->parsed()) cl.command = TCommand::kInspect;
  else if (batch->parsed()) cl.command = TCommand::kBatch;
  else Usage("a command is needed: render, check, inspect or batch (zortf --help tells more)");

  if (cl.templateFile.empty()) Usage("the template file is missing");
  if (cl.command == TCommand::kRender && cl.outputFile.empty())
    Usage("render needs -o OUTPUT (- for standard output)");
  if (cl.command == TCommand::kBatch) {
    CheckBatch(cl);
    // RunBatch reads the format through this pointer. Here it comes from the pattern, while render
    // takes it from the actual file name.
    cl.outputFormat = &PatternFormatOf(cl.outputFile);
    if (shard) cl.shard = Shard(*shard);
  }
  if (cl.command == TCommand::kRender) cl.outputFormat = &OutputFormatOf(cl.outputFile);
  // The database is required for check as well, not only for the commands that write documents.
  bool queries = false;
  for (const auto& d : cl.data) queries = queries || d.kind == TDataOption::Kind::kQuery;
  if (queries && cl.database.empty()) Usage("--query needs --db FILE, the database it runs on");
  // The order matters: the lookups by alias need unique names, and MarkDetails reads the stream
  // flags that MarkStreamed sets.
  CheckUnique(cl);
  MarkStreamed(cl, streams);
  MarkDetails(cl, masters, links);
  return cl;
}

// "@orders.sql" gives the contents of orders.sql; any other text is the SQL itself, an empty one
// included. The batch passes its --each query through here as well, with the same size limit.
std::string QuerySql(const std::string& source, int64_t maxFileSize) {
  if (source.empty() || source[0] != '@') return source;
  return ReadSourceFile(Utf8ToString(source.substr(1)), {maxFileSize, u"Query file", u"--max-query-file"});
}

}  // namespace zortf
