// Binding field references to the fields of a run's datasets, and date literals as text.
#include <gtest/gtest.h>

#include <memory>

#include "expr/date_literal.h"
#include "expr/field_references.h"
#include "platform/date_time.h"
#include "platform/mem_dataset.h"
#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

// Binds references while a run is in progress, with the run's datasets registered.
class BindingProbe : public TZoRTF {
 public:
  struct Binding {
    int32_t NField;
    TZoRcTypes DefinedType;
  };
  std::vector<TZoRowContent> references;
  std::vector<Binding> bound;

 protected:
  void ProcessTemplate() override {
    for (auto content : references) {
      ResolveField(*this, DataSets(), content);
      bound.push_back({content.NField, content.DefinedType});
    }
    CleanUpPass();
  }
};

TZoRowContent Reference(const char16_t* alias, const char16_t* field) {
  TZoRowContent c;
  c.Dalias = alias;
  c.Field = field;
  c.NField = 42;
  c.DefinedType = rcnottext;
  return c;
}

std::unique_ptr<TMemDataSet> Orders(const char16_t* name) {
  return std::make_unique<TMemDataSet>(
      name, std::vector<TColumnDef>{{u"OrderID", TFieldType::ftInteger},
                                    {u"OrderDate", TFieldType::ftDateTime},
                                    {u"Unit Price", TFieldType::ftCurrency},
                                    {u"\u00C4nderung", TFieldType::ftString}});
}

TEST(ResolveField, BindsByNameOrNumber) {
  auto qr = Orders(u"Qr");
  auto lines = Orders(u"Qr2");
  auto named = Orders(u"A");
  auto unnamed = Orders(u"");
  const struct {
    const char16_t* alias;
    const char16_t* field;
    int32_t nfield;  // -1: not found
  } cases[] = {
      // names, ASCII case ignored
      {u"QR", u"OrderDate", 1},
      {u"QR", u"orderdate", 1},
      {u"qr", u"ORDERDATE", 1},
      {u"QR2", u"OrderID", 0},
      {u"QR", u"Unit Price", 2},
      {u"QR", u"unit price", 2},
      {u"QR", u"\u00C4nderung", 3},
      {u"QR", u"\u00E4nderung", -1},
      {u"QR", u"Order Date", -1},
      {u"QR", u"OrderDate ", -1},
      // numbers count the fields from 0
      {u"QR", u"(0)", 0},
      {u"QR", u"(3)", 3},
      {u"QR", u"(003)", 3},
      {u"QR", u"(4)", -1},
      {u"QR", u"(99)", -1},
      {u"QR", u"(99999999999999999999)", -1},
      {u"QR", u"(1a)", -1},
      {u"QR", u"()", -1},
      {u"QR", u"(-1)", -1},
      // one letter: the dataset registered under it, else the dataset at that position
      {u"A", u"OrderID", 0},
      {u"B", u"(2)", 2},
      {u"D", u"OrderID", 0},
      {u"E", u"OrderID", -1},
      // aliases that are not part of the run
      {u"QR3", u"OrderID", -1},
      {u"", u"OrderID", -1},
  };
  BindingProbe probe;
  for (const auto& c : cases) probe.references.push_back(Reference(c.alias, c.field));
  probe.Execute({qr.get(), lines.get(), named.get(), unnamed.get()});
  ASSERT_EQ(probe.bound.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(probe.bound[i].NField, c.nfield) << Utf8(c.alias) << ":" << Utf8(c.field);
    EXPECT_EQ(probe.bound[i].DefinedType, c.nfield >= 0 ? rcdata : rcsimple) << Utf8(c.alias) << ":" << Utf8(c.field);
  }
}

TEST(ResolveField, OneLetterAliasPrefersARegisteredName) {
  auto first = Orders(u"Qr");
  auto second = std::make_unique<TMemDataSet>(u"A", std::vector<TColumnDef>{{u"Name", TFieldType::ftString}});
  BindingProbe probe;
  probe.references = {Reference(u"A", u"Name"), Reference(u"a", u"Name"), Reference(u"B", u"Name")};
  probe.Execute({first.get(), second.get()});
  ASSERT_EQ(probe.bound.size(), 3u);
  EXPECT_EQ(probe.bound[0].NField, 0);
  EXPECT_EQ(probe.bound[1].NField, 0);
  EXPECT_EQ(probe.bound[2].NField, 0);  // the second dataset by position
}

TEST(ResolveField, OutsideARunNothingIsFound) {
  TZoRTF report;
  auto qr = Orders(u"Qr");
  TZoRowContent c = Reference(u"QR", u"OrderID");
  ResolveField(report, {}, c);
  EXPECT_EQ(c.NField, -1);
  EXPECT_EQ(c.DefinedType, rcsimple);
  c = Reference(u"A", u"OrderID");
  ResolveField(report, {nullptr}, c);
  EXPECT_EQ(c.NField, -1);
}

TEST(DateLiteral, PrintsInTheShortDateFormat) {
  TFormatSettings saved = FormatSettings();
  FormatSettings().ShortDateFormat = u"dd.mm.yyyy";
  FormatSettings().DateSeparator = u'.';
  EXPECT_EQ(Utf8(DateLiteralToText(u"{2013-01-31}")), "31.01.2013");
  EXPECT_EQ(Utf8(DateLiteralToText(u"{2000-02-29}")), "29.02.2000");
  FormatSettings().ShortDateFormat = u"m/d/yyyy";
  FormatSettings().DateSeparator = u'/';
  EXPECT_EQ(Utf8(DateLiteralToText(u"{0001-12-05}")), "12/5/0001");
  EXPECT_THROW_MSG(DateLiteralToText(u"{2013-02-29}"), EConvertError, u"Invalid argument to date encode");
  EXPECT_THROW_MSG(DateLiteralToText(u"{2013-13-01}"), EConvertError, u"Invalid argument to date encode");
  EXPECT_THROW_MSG(DateLiteralToText(u"{0000-01-01}"), EConvertError, u"Invalid argument to date encode");
  EXPECT_THROW_MSG(DateLiteralToText(u"{2013-01"), EConvertError, u"'' is not a valid integer value");
  FormatSettings() = saved;
}

}  // namespace
