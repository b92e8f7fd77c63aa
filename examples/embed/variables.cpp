// variables: report variables of each type, set by the program and used by the template, and a
// function of the application's own that the template calls like a built-in one.
#include <cstdio>
#include <map>
#include <string>

#include "expr/udf_list.h"
#include "platform/date_time.h"
#include "report/zortf.h"

using namespace zortf;

namespace {

// The text of a function's argument: a dataset field, a report variable, or a value the template
// wrote (a literal or what an expression computed), which comes as a local report variable.
String ArgumentText(TObject* arg) {
  if (auto* field = dynamic_cast<TField*>(arg)) return field->AsString();
  if (auto* variable = dynamic_cast<TZoReportVariable*>(arg)) return variable->AsString();
  return String();
}

}  // namespace

int main() {
  TZoRTF report;
  // The texts a Boolean is written as.
  report.SetTrueValue(u"yes");
  report.SetFalseValue(u"no");

  // One variable of each type. A template names a variable without an alias: \Customer\.
  report.CreateVar(u"Customer", u"Brasserie Éloïse");           // a string
  report.CreateVar(u"Discount", 0.15);                          // a number
  report.CreateVar(u"Member", true);                            // a Boolean
  report.CreateVarDate(u"Due", EncodeDate(2024, 3, 31), true);  // a date, without a time
  report.CreateVar(u"Country", u"FR");

  // COUNTRY(code): the name of a country from the application's own table. The handler fills the
  // result, a local report variable, with the value the tag writes.
  const std::map<String, String> countries{{u"DE", u"Germany"}, {u"FR", u"France"}, {u"US", u"USA"}};
  TZoUDFList functions;
  TZoUDF* country = functions.Functions().Add();
  country->SetName(u"COUNTRY");
  country->SetArgMinCount(1);
  country->SetArgMaxCount(1);
  country->SetResultType(udfrTZoReportVariable);
  country->SetOnCalculate([&countries](TObject*, const TZoUDFArgs& args, int32_t, TObject* result) {
    auto found = countries.find(ArgumentText(args[0]));
    dynamic_cast<TZoReportVariable*>(result)->SetAsString(found != countries.end() ? found->second : u"?");
  });
  report.SetUDFList(&functions);

  const std::string rtf = R"({\rtf1\ansi
\pard Customer: \\Customer\\ (\\COUNTRY(Country)\\, \\COUNTRY('DE')\\)\par
\pard Discount: \\FFIX(Discount*100,1)\\ %\par
\pard Member: \\Member\\\par
\pard Pay by: \\FDTM(Due,'d mmmm yyyy')\\\par
\pard \\IF(Member)\\Members pay no freight.\\ELSE\\Freight is 9.50.\\ENDIF\\\par
}
)";
  report.SetTemplateBuffer(ByteArray(rtf), static_cast<int>(rtf.size()));
  TMemoryStream document;
  report.ExecuteStream({}, document);

  std::fwrite(document.View().data(), 1, document.View().size(), stdout);
  return 0;
}
