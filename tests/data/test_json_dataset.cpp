// Datasets from JSON: an array of flat objects, the types of the keys' values, and the errors with
// where they happened.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>

#include "cli/run_zortf.h"
#include "data/data_error.h"
#include "data/json_dataset.h"
#include "dataset_dump.h"

using namespace zortf;
using namespace zortf_test;

namespace {

struct Case {
  const char* name;
  std::string_view text;
  const char* fields;
  std::vector<std::string> rows;
};

const Case kCases[] = {
    {"every kind of value", R"([{"id": 1, "price": 9.8, "ok": true, "name": "Zoë", "note": null}])",
     "id:ftLargeint, price:ftFloat, ok:ftBoolean, name:ftString, note:ftString",
     {"1 | 9.8 | true | 'Zoë' | null"}},
    {"keys in the order first seen; missing keys are null",
     R"([{"a": 1}, {"b": "x", "a": 2}, {"c": false}])", "a:ftLargeint, b:ftString, c:ftBoolean",
     {"1 | null | null", "2 | 'x' | null", "null | null | false"}},
    {"integers and other numbers make a float field", R"([{"n": 1}, {"n": 2.5}, {"n": 3}])", "n:ftFloat",
     {"1.0", "2.5", "3.0"}},
    {"exponents are numbers", R"([{"n": 1e3}])", "n:ftFloat", {"1000.0"}},
    {"large integers", R"([{"n": 9223372036854775807}, {"n": -9223372036854775808}])", "n:ftLargeint",
     {"9223372036854775807", "-9223372036854775808"}},
    {"beyond 64 bits a float", R"([{"n": 18446744073709551615}])", "n:ftFloat", {"18446744073709551616.0"}},
    {"nulls before the first value", R"([{"s": null}, {"s": "x"}])", "s:ftString", {"null", "'x'"}},
    {"escapes and surrogate pairs", R"([{"s": "a\"b\\c\n\u00e9\ud83d\ude00"}])", "s:ftString",
     {"'a\"b\\c\né😀'"}},
    {"an empty array", "[]", "", {}},
    {"empty objects", "[{}, {}]", "", {"", ""}},
    {"byte-order mark", "\xEF\xBB\xBF[{\"a\": 1}]", "a:ftLargeint", {"1"}},
    // the edges of the integers: what fits 64 bits stays an integer, the rest is a float
    {"minus zero is the integer zero", R"([{"n": -0}])", "n:ftLargeint", {"0"}},
    {"the smallest integer", R"([{"n": -9223372036854775808}])", "n:ftLargeint", {"-9223372036854775808"}},
    {"below it a float", R"([{"n": -9223372036854775809}])", "n:ftFloat", {"-9223372036854775808.0"}},
    {"above the largest integer a float", R"([{"n": 9223372036854775808}])", "n:ftFloat",
     {"9223372036854775808.0"}},
    {"beyond 64 bits and negative", R"([{"n": -18446744073709551616}])", "n:ftFloat", {"-18446744073709551616.0"}},
    {"forms of numbers", R"([{"n": 0.5}, {"n": 1E+2}, {"n": -2.5e-3}, {"n": 0e0}, {"n": 123456789.123456789}])",
     "n:ftFloat", {"0.5", "100.0", "-0.0025", "0.0", "123456789.12345679"}},
    {"a number too small for a double is zero", R"([{"n": 1e-400}])", "n:ftFloat", {"0.0"}},
    // text: every escape, UTF-8 of two, three and four bytes, keys written with escapes
    {"every escape", R"([{"s": "\/\b\f\n\r\t\u0041\u00E9\u20ac"}])", "s:ftString", {"'/\b\f\n\r\tAé€'"}},
    {"UTF-8 as it is", "[{\"s\": \"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD\"}]", "s:ftString",
     {"'é € 😀 \xEF\xBF\xBD'"}},
    {"a key with escapes is the key unescaped", R"([{"\u0041b": 1}, {"Ab": 2}])", "Ab:ftLargeint", {"1", "2"}},
    // layout: white space of every kind around every token, keys in another order
    {"white space", "\t[\r\n{ \"a\" :\t1 ,\"b\":true\n}\r,{}\n]\n\t ", "a:ftLargeint, b:ftBoolean",
     {"1 | true", "null | null"}},
    {"keys in another order in a later object", R"([{"a": 1, "b": "x"}, {"b": "y", "a": 2}, {"a": 3}])",
     "a:ftLargeint, b:ftString", {"1 | 'x'", "2 | 'y'", "3 | null"}},
};

TEST(JSONDataSet, Parses) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TJSONDataSet ds(u"People", c.text, u"people.json");
    EXPECT_EQ(Fields(ds), c.fields);
    EXPECT_EQ(Rows(ds), c.rows);
  }
}

TEST(JSONDataSet, ErrorsSayWhere) {
  struct Error {
    std::string_view text;
    const char* message;
  };
  const Error errors[] = {
      // malformed JSON: line and column
      {"[\n  {\"a\": 1},\n  {\"a\" 2}\n]",
       "people.json, line 3, column 8: syntax error while parsing object separator - unexpected number "
       "literal; expected ':'"},
      {"[{\"a\": 1},]",
       "people.json, line 1, column 11: syntax error while parsing value - unexpected ']'; expected '[', '{', "
       "or a literal"},
      {"", "people.json, line 1, column 1: syntax error while parsing value - unexpected end of input; "
           "expected '[', '{', or a literal"},
      {"[{\"a\": tru}]", "people.json, line 1, column 11: syntax error while parsing value - invalid literal; "
                         "last read: '\"a\": tru}'"},
      // the shape: a JSON pointer to the place
      {"{\"a\": 1}", "people.json: the top level is an object; it must be an array of objects"},
      {"42", "people.json: the top level is a single value; it must be an array of objects"},
      {"[{\"a\": 1}, 2]", "people.json, at /1: the element is a number; every element must be an object"},
      {"[null]", "people.json, at /0: the element is null; every element must be an object"},
      {"[[1]]", "people.json, at /0: the element is an array; every element must be an object"},
      {"[{\"a\": 1, \"a\": 2}]", "people.json, at /0/a: the key is given twice in one object"},
      {"[{\"n\": 1}, {\"n\": null}, {\"n\": \"two\"}]",
       "people.json, at /2/n: a string, but /0/n is a number; a key keeps one kind of value"},
      {"[{\"ok\": \"yes\"}, {\"ok\": false}]",
       "people.json, at /1/ok: true or false, but /0/ok is a string; a key keeps one kind of value"},
      // what the strict reading refuses, with the reason the library gives
      {"[{\"a\": 1e400}]", "people.json, byte 12: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
      {"[{\"a\": 01}]", "people.json, line 1, column 9: syntax error while parsing object - unexpected number "
                        "literal; expected '}'"},
      {"[{\"a\": -}]", "people.json, line 1, column 9: syntax error while parsing value - invalid number; "
                       "expected digit after '-'; last read: '-}'"},
      {"[{\"a\": 1.}]", "people.json, line 1, column 10: syntax error while parsing value - invalid number; "
                        "expected digit after '.'; last read: '1.}'"},
      {"[{\"s\": \"\\udc00\"}]", "people.json, line 1, column 14: syntax error while parsing value - invalid "
                              "string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF; last read: '\"\\udc00'"},
      {"[{\"s\": \"\\ud800x\"}]", "people.json, line 1, column 15: syntax error while parsing value - invalid "
                               "string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: "
                               "'\"\\ud800x'"},
      {"[{\"s\": \"\\x\"}]", "people.json, line 1, column 10: syntax error while parsing value - invalid "
                          "string: forbidden character after backslash; last read: '\"\\x'"},
      {"[{\"s\": \"a\tb\"}]", "people.json, line 1, column 10: syntax error while parsing value - invalid "
                             "string: control character U+0009 (HT) must be escaped to \\u0009 or \\t; last read: "
                             "'\"a<U+0009>'"},
      // ill-formed UTF-8: an overlong form, an encoded surrogate (the message shows each byte as U+FFFD)
      {"[{\"s\": \"\xC0\xAF\"}]", "people.json, line 1, column 9: syntax error while parsing value - invalid "
                                "string: ill-formed UTF-8 byte; last read: '\"\xEF\xBF\xBD'"},
      {"[{\"s\": \"\xED\xA0\x80\"}]", "people.json, line 1, column 10: syntax error while parsing value - "
                                     "invalid string: ill-formed UTF-8 byte; last read: '\"\xEF\xBF\xBD\xEF\xBF\xBD'"},
      {"[{\"a\": 1}] x", "people.json, line 1, column 12: syntax error while parsing value - invalid literal; "
                       "last read: '1}] x'; expected end of input"},
      {"\xEF\xBB[]", "people.json, line 1, column 3: syntax error while parsing value - invalid BOM; must be 0xEF "
                     "0xBB 0xBF if given; last read: '\xEF\xBF\xBD['"},
  };
  for (const auto& c : errors) EXPECT_THROW_MSG(TJSONDataSet(u"P", c.text, u"people.json"), EDataSourceError, c.message);
}

// A record that nests is for ReadJSONDataSets: the dataset alone refuses it with an error of its own.
TEST(JSONDataSet, RefusesNestedRecordsWithAnErrorOfTheirOwn) {
  struct Error {
    std::string_view text;
    const char* message;
  };
  const Error errors[] = {
      {"[{\"a\": 1}, {\"a/b~\": {\"c\": 1}}]",
       "people.json, at /1/a~1b~0: a nested object is not allowed; values must be strings, numbers, true, false "
       "or null"},
      {"[{\"tags\": [1, 2]}]",
       "people.json, at /0/tags: a nested array is not allowed; values must be strings, numbers, true, false or "
       "null"},
  };
  for (const auto& c : errors) EXPECT_THROW_MSG(TJSONDataSet(u"P", c.text, u"people.json"), EJSONNesting, c.message);
}

// Every number reads as nlohmann_json reads it: an integer while it fits 64 bits, else the double
// nearest to the text, whatever the digits, the decimals and the exponent.
TEST(JSONDataSet, NumbersReadAsTheLibraryReadsThem) {
  std::mt19937_64 random(2024);
  auto digits = [&](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + random() % 10);
    return d;
  };
  std::vector<std::string> numbers = {"0", "-0", "0.0", "-0.0", "1e22", "1e23", "9007199254740993", "0.1", "2.5e-308",
                                      "4.9e-324", "1.7976931348623157e308", "123456789012345678901234567890"};
  for (int i = 0; i < 20000; ++i) {
    std::string n = random() % 3 == 0 ? "-" : "";
    const std::string whole = digits(1 + static_cast<int>(random() % 21));
    const size_t lead = std::min(whole.find_first_not_of('0'), whole.size() - 1);  // no leading zero
    n += whole.substr(lead);
    if (random() % 2) {
      n += '.';
      n += digits(1 + static_cast<int>(random() % 20));
    }
    if (random() % 3 == 0) {
      n += random() % 2 ? "e-" : "E+";
      n += std::to_string(random() % 40);
    }
    numbers.push_back(n);
  }
  for (const std::string& n : numbers) {
    const nlohmann::json j = nlohmann::json::parse(n);
    std::string expected;
    if (j.is_number_unsigned() && j.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))
      expected = "v:ftLargeint " + std::to_string(j.get<uint64_t>());
    else if (j.is_number_integer() && !j.is_number_unsigned())
      expected = "v:ftLargeint " + std::to_string(j.get<int64_t>());
    else
      expected = "v:ftFloat " + ValueText(j.get<double>());
    std::string text = "[{\"v\": ";
    text += n;
    text += "}]";
    TJSONDataSet ds(u"N", text, u"n.json");
    ASSERT_EQ(Fields(ds) + " " + Rows(ds).at(0), expected) << n;
  }
}

// A file is read in chunks of 64 KiB: every kind of token, cut at every place by the end of a
// chunk, reads as the same text in one piece does.
TEST(JSONDataSet, FromFileAcrossChunks) {
  const std::string element =
      "{\"name\": \"Z\\u00f6e \\\"Q\\\" \\ud83d\\ude00 \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\", \"n\": -12345.678e-2, "
      "\"i\": 9876543210, \"ok\": false, \"yes\": true, \"none\": null}";
  std::string body;
  while (body.size() < (1 << 16) + 2 * element.size()) body += (body.empty() ? "" : ",\n") + element;
  TempDir dir;
  for (size_t pad = 0; pad <= element.size() + 2; ++pad) {
    SCOPED_TRACE(pad);
    // The padding moves the chunk's end through the element that straddles it.
    const std::string text = std::string(pad, ' ') + "[" + body + "]";
    WriteFile(dir / "lines.json", text);
    auto file = TJSONDataSet::FromFile(u"L", Utf8ToString(dir / "lines.json"));
    TJSONDataSet whole(u"L", text, u"lines.json");
    ASSERT_EQ(Fields(*file), "name:ftString, n:ftFloat, i:ftLargeint, ok:ftBoolean, yes:ftBoolean, none:ftString");
    const std::vector<std::string> rows = Rows(*file);
    ASSERT_EQ(rows, Rows(whole));
    ASSERT_EQ(rows.back(), "'Zöe \"Q\" 😀 été 😀' | -123.45678 | 9876543210 | false | true | null");
  }
}

// Many records: a key's texts held once while they repeat and each on its own once most of them
// differ, whole numbers that become floats after thousands of records, nulls and missing keys; and a
// record appended afterwards.
TEST(JSONDataSet, ManyRecordsKeepTheirValues) {
  const char* const names[] = {"Aged Manchego", "Comt\u00e9 18 mois", "Comté 18 mois"};
  std::string text = "[";
  std::vector<std::string> expected;
  for (int i = 0; i < 10000; ++i) {
    const std::string name = i % 2 == 0 ? "n" + std::to_string(i) : names[i % 3];
    const std::string price = i % 7 == 0 ? "null" : i < 6000 ? std::to_string(i) : std::to_string(i) + ".5";
    text += i ? ",\n" : "";
    text += "{\"id\": " + std::to_string(i) + ", \"name\": \"" + name + "\", \"price\": " + price;
    if (i % 3 != 0) text += std::string(", \"flag\": ") + (i % 2 == 0 ? "true" : "false");
    text += "}";
    expected.push_back(std::to_string(i) + " | '" + (i % 2 == 0 ? name : i % 3 == 0 ? "Aged Manchego" : "Comté 18 mois") +
                       "' | " + (i % 7 == 0 ? "null" : i < 6000 ? std::to_string(i) + ".0" : std::to_string(i) + ".5") +
                       " | " + (i % 3 == 0 ? "null" : i % 2 == 0 ? "true" : "false"));
  }
  text += "]";
  TJSONDataSet ds(u"Lines", text, u"lines.json");
  EXPECT_EQ(Fields(ds), "id:ftLargeint, name:ftString, price:ftFloat, flag:ftBoolean");
  ASSERT_EQ(Rows(ds), expected);
  ds.AppendRecord({int64_t{-1}, String(u"x"), 2.5, TFieldValue{}});
  expected.push_back("-1 | 'x' | 2.5 | null");
  EXPECT_EQ(Rows(ds), expected);
}

// An object larger than what is read ahead of it (4 KiB) may be cut by the end of a chunk: every
// token of it, cut there, reads as the same text in one piece does.
TEST(JSONDataSet, LargeObjectsAcrossChunks) {
  const std::string filler(4200, 'x');
  const std::string element =
      "{\"filler\": \"" + filler + "\", \"name\": \"Z\\u00f6e \\\"Q\\\" \\ud83d\\ude00 \xC3\xA9t\xC3\xA9\", "
      "\"n\": -12345.678e-2, \"i\": 9876543210, \"ok\": false, \"yes\": true, \"none\": null}";
  std::string body;
  for (int i = 0; i < 20; ++i) body += (i ? ",\n" : "") + element;
  const size_t step = element.size() + 2;
  const std::vector<std::string> rows(20, "'" + filler + "' | 'Zöe \"Q\" 😀 été' | -123.45678 | 9876543210 | false | true | null");
  for (size_t pad = 0; pad < step; ++pad) {
    // The pads that put the end of the first chunk into an element beyond its first 4 KiB.
    const size_t at = ((size_t{1} << 16) - 1 - pad) % step;
    if (at < 4000) continue;
    SCOPED_TRACE(pad);
    TJSONDataSet ds(u"L", std::string(pad, ' ') + "[" + body + "]", u"lines.json");
    ASSERT_EQ(Fields(ds), "filler:ftString, name:ftString, n:ftFloat, i:ftLargeint, ok:ftBoolean, yes:ftBoolean, none:ftString");
    ASSERT_EQ(Rows(ds), rows);
  }
}

TEST(JSONDataSet, FromFile) {
  TempDir dir;
  WriteFile(dir / "people.json", "[\n  {\"name\": \"Åsa\", \"age\": 41},\n  {\"name\": \"Bo\", \"age\": 7}\n]\n");
  auto ds = TJSONDataSet::FromFile(u"People", Utf8ToString(dir / "people.json"));
  EXPECT_EQ(Fields(*ds), "name:ftString, age:ftLargeint");
  EXPECT_EQ(Rows(*ds), (std::vector<std::string>{"'Åsa' | 41", "'Bo' | 7"}));
  WriteFile(dir / "bad.json", "[\n  {\"name\": \"Åsa\",\n");
  EXPECT_THROW_MSG(TJSONDataSet::FromFile(u"P", Utf8ToString(dir / "bad.json")), EDataSourceError,
                   (dir / "bad.json") +
                       ", line 3, column 1: syntax error while parsing object key - unexpected end of input; "
                       "expected string literal");
  EXPECT_THROW_MSG(TJSONDataSet::FromFile(u"P", Utf8ToString(dir / "none.json")), EDataSourceError,
                   "cannot read " + (dir / "none.json") + ": No such file or directory");
}

}  // namespace
