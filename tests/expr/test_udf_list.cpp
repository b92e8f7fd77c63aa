// The user-function list: names, argument counts, copying and finding; exchanging it during a run.
#include <gtest/gtest.h>

#include "expr/udf_list.h"
#include "core/zo_types.h"
#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;
using zortf_test::Utf8;

namespace {

TEST(UserFunction, Defaults) {
  TZoUDFList list;
  TZoUDF* f = list.Functions().Add();
  EXPECT_EQ(f->Collection(), &list.Functions());
  EXPECT_EQ(list.Functions().GetOwner(), &list);
  EXPECT_FALSE(f->OnCalculate());
  EXPECT_EQ(Utf8(f->Name()), "");
  EXPECT_EQ(f->ArgMinCount(), 0);
  EXPECT_EQ(f->ArgMaxCount(), 0);
  EXPECT_EQ(f->ResultType(), udfrTZoReportVariable);
  EXPECT_EQ(Utf8(f->GetDisplayName()), "TZoUDF");
  EXPECT_EQ(list.Version(), 310);
}

TEST(UserFunction, Names) {
  const struct {
    const char16_t* value;
    const char16_t* stored;   // null: refused with message
    const char16_t* message;
  } cases[] = {
      // valid
      {u"Total_2", u"Total_2", nullptr},
      {u"_x", u"_x", nullptr},
      {u"A", u"A", nullptr},
      {u"  Total  ", u"Total", nullptr},
      // invalid characters, or a digit first
      {u"2Total", nullptr, u"Illegal function name 2Total"},
      {u"Total-2", nullptr, u"Illegal function name Total-2"},
      {u"T\u00F6tal", nullptr, u"Illegal function name T\u00F6tal"},
      {u"Tax of", nullptr, u"Illegal function name Tax of"},
      {u" 9 ", nullptr, u"Illegal function name 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.value));
    TZoUDFList list;
    TZoUDF* f = list.Functions().Add();
    if (c.stored) {
      f->SetName(c.value);
      EXPECT_EQ(Utf8(f->Name()), Utf8(c.stored));
      EXPECT_EQ(Utf8(f->GetDisplayName()), Utf8(c.stored));
    } else {
      EXPECT_THROW_MSG(f->SetName(c.value), EIllegalFunctionUse, c.message);
      EXPECT_EQ(Utf8(f->Name()), "");
    }
  }
}

TEST(UserFunction, DuplicateNamesIgnoreLetterCase) {
  TZoUDFList list;
  TZoUDF* tax = list.Functions().Add();
  tax->SetName(u"tax");
  TZoUDF* other = list.Functions().Add();
  EXPECT_THROW_MSG(other->SetName(u"TAX"), EIllegalFunctionUse, u"User defined function with name TAX already exists");
  EXPECT_THROW_MSG(other->SetName(u" Tax "), EIllegalFunctionUse, u"User defined function with name Tax already exists");
  // The function being renamed is searched too.
  EXPECT_THROW_MSG(tax->SetName(u"TAX"), EIllegalFunctionUse, u"User defined function with name TAX already exists");
  tax->SetName(u"tax");  // the same name exactly: nothing happens
  EXPECT_EQ(Utf8(tax->Name()), "tax");
  // An empty name collides with another unnamed function.
  EXPECT_THROW_MSG(tax->SetName(u" "), EIllegalFunctionUse, u"User defined function with name  already exists");
  other->SetName(u"Total");
  tax->SetName(u"");
  EXPECT_EQ(Utf8(tax->Name()), "");
  // A function outside a list checks only the characters.
  TZoUDF loose;
  loose.SetName(u"tax");
  EXPECT_THROW_MSG(loose.SetName(u"t x"), EIllegalFunctionUse, u"Illegal function name t x");
}

TEST(UserFunction, CountsKeepMinimumAtMostMaximum) {
  TZoUDF f;
  f.SetArgMaxCount(1);
  f.SetArgMinCount(3);
  EXPECT_EQ(f.ArgMinCount(), 3);
  EXPECT_EQ(f.ArgMaxCount(), 3);
  f.SetArgMaxCount(2);
  EXPECT_EQ(f.ArgMinCount(), 2);
  EXPECT_EQ(f.ArgMaxCount(), 2);
  f.SetArgMaxCount(65535);
  f.SetArgMinCount(0);
  EXPECT_EQ(f.ArgMinCount(), 0);
  EXPECT_EQ(f.ArgMaxCount(), 65535);
}

TEST(UserFunction, AssignCopiesEverythingWithoutNameChecks) {
  TZoUDFList list;
  TZoUDF* target = list.Functions().Add();
  target->SetName(u"TAX");
  TZoUDF source;
  source.SetName(u"tax");
  source.SetArgMaxCount(4);
  source.SetArgMinCount(2);
  source.SetResultType(static_cast<TZoUDFResultType>(7));
  int calls = 0;
  source.SetOnCalculate([&calls](TObject*, const TZoUDFArgs&, int32_t, TObject*) { ++calls; });
  list.Functions().SetItem(0, source);
  EXPECT_EQ(Utf8(target->Name()), "tax");
  EXPECT_EQ(target->ArgMinCount(), 2);
  EXPECT_EQ(target->ArgMaxCount(), 4);
  EXPECT_EQ(target->ResultType(), 7);
  target->OnCalculate()(nullptr, {}, 0, nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(target->Collection(), &list.Functions());
}

TEST(UserFunctionList, FindsFunctionsByTrimmedNameInAnyCase) {
  TZoUDFList list;
  EXPECT_EQ(list.FindFunction(u"A"), -1);
  for (const char16_t* name : {u"TaxOf", u"Logo", u"Trim"}) list.Functions().Add()->SetName(name);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.FindFunction(u"taxof"), 0);
  EXPECT_EQ(list.FindFunction(u"  LOGO "), 1);
  EXPECT_EQ(list.FindFunction(u"TRIM"), 2);
  EXPECT_EQ(list.FindFunction(u"TAX"), -1);
  EXPECT_EQ(list.FindFunction(u""), -1);
  list.Functions().Delete(0);
  EXPECT_EQ(list.FindFunction(u"LOGO"), 0);
  EXPECT_THROW_MSG(list.Functions().GetItem(2), EListError, u"List index out of bounds (2)");
  EXPECT_THROW_MSG(list.Functions().Delete(-1), EListError, u"List index out of bounds (-1)");
}

TEST(UserFunctionList, AssigningFunctionsCopiesThem) {
  TZoUDFList from, to;
  from.Functions().Add()->SetName(u"One");
  from.Functions().Add()->SetName(u"Two");
  to.Functions().Add()->SetName(u"Old");
  to.SetFunctions(from.Functions());
  ASSERT_EQ(to.Count(), 2);
  EXPECT_EQ(Utf8(to.Functions().Items(1)->Name()), "Two");
  EXPECT_EQ(to.Functions().Items(1)->Collection(), &to.Functions());
  EXPECT_NE(to.Functions().Items(1), from.Functions().Items(1));
  to.SetFunctions(to.Functions());
  EXPECT_EQ(to.Count(), 2);
  to.Functions().Clear();
  EXPECT_EQ(to.Count(), 0);
}

// Tries to exchange the function list while its run is in progress.
class ExchangeDuringRun : public TZoRTF {
 public:
  TZoUDFList* replacement = nullptr;

 protected:
  void ProcessTemplate() override {
    SetUDFList(UDFList());  // the same list: nothing happens
    EXPECT_THROW_MSG(SetUDFList(replacement), EIllegalFunctionUse, u"Can't set UDFList while executing report");
    EXPECT_THROW_MSG(SetUDFList(nullptr), EIllegalFunctionUse, u"Can't set UDFList while executing report");
    CleanUpPass();
  }
};

TEST(UserFunctionList, CannotBeExchangedDuringARun) {
  TZoUDFList first, second;
  ExchangeDuringRun report;
  report.SetUDFList(&first);
  report.replacement = &second;
  report.Execute({});
  EXPECT_EQ(report.UDFList(), &first);
  report.SetUDFList(&second);
  EXPECT_EQ(report.UDFList(), &second);
}

}  // namespace
