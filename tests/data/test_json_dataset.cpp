// Datasets from JSON: an array of flat objects, the types of the keys' values, and the errors with
// where they happened.
#include <gtest/gtest.h>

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
      {"[{\"a\": 1}, {\"a/b~\": {\"c\": 1}}]",
       "people.json, at /1/a~1b~0: a nested object is not allowed; values must be strings, numbers, true, false "
       "or null"},
      {"[{\"tags\": [1, 2]}]",
       "people.json, at /0/tags: a nested array is not allowed; values must be strings, numbers, true, false or "
       "null"},
      {"[{\"a\": 1, \"a\": 2}]", "people.json, at /0/a: the key is given twice in one object"},
      {"[{\"n\": 1}, {\"n\": null}, {\"n\": \"two\"}]",
       "people.json, at /2/n: a string, but /0/n is a number; a key keeps one kind of value"},
      {"[{\"ok\": \"yes\"}, {\"ok\": false}]",
       "people.json, at /1/ok: true or false, but /0/ok is a string; a key keeps one kind of value"},
  };
  for (const auto& c : errors) EXPECT_THROW_MSG(TJSONDataSet(u"P", c.text, u"people.json"), EDataSourceError, c.message);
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
