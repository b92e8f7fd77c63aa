// The report component: defaults, setters, streaming of its properties, the function-list link.
#include <gtest/gtest.h>

#include "expr/udf_list.h"
#include "platform/component_stream.h"
#include "report/zortf.h"
#include "test_support.h"

using namespace zortf;

namespace {

TEST(Component, NewComponentHasTheDocumentedDefaults) {
  TZoRTF r;
  EXPECT_EQ(r.Version(), 310);
  EXPECT_EQ(r.OutFile(), u"outfile.doc");
  EXPECT_EQ(r.InFile(), u"");
  EXPECT_EQ(r.Charset(), 1);
  EXPECT_EQ(r.Lang(), 0);
  EXPECT_EQ(r.Options(), (TZoRTFOptions{zoGraphicsBinary, zoDotAsColon}));
  EXPECT_EQ(r.Options().Byte(), 0x0A);
  EXPECT_TRUE(r.DisableControls());
  EXPECT_EQ(r.LastErrMsg(), u"No errors.");
  EXPECT_FALSE(r.ExecuteSuccessful());
  EXPECT_EQ(r.TrueValue(), u"True");
  EXPECT_EQ(r.FalseValue(), u"False");
  EXPECT_EQ(r.DecimalRTerminator(), u'=');
  EXPECT_EQ(r.DecimalRSeparator(), u'-');
  EXPECT_FALSE(r.UnicodeByDefault());
  EXPECT_EQ(r.UDFList(), nullptr);
  EXPECT_EQ(r.VarList().Count(), 0);
  EXPECT_EQ(r.Lent(), -1);
  EXPECT_EQ(r.RTFFont(), nullptr);
}

TEST(Component, DefaultPaletteHasSixteenWindowsColours) {
  TZoRTF r;
  ASSERT_EQ(r.ColorCount(), 16);
  ASSERT_EQ(r.ColorTable().size(), 16u);
  const uint32_t expected[16] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
                                 0x800000, 0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r.ColorTable()[static_cast<size_t>(i)]->color(), expected[i]) << i;
}

TEST(Component, ColourValueIsBlueGreenRedAndIgnoresHighBits) {
  TZoColor c;
  c.SetColor(0xFF123456);
  EXPECT_EQ(c.r(), 0x56);
  EXPECT_EQ(c.g(), 0x34);
  EXPECT_EQ(c.b(), 0x12);
  EXPECT_EQ(c.color(), 0x123456u);
}

TEST(Component, CharacterClassHelpers) {
  struct Row {
    const char16_t* text;
    bool zeroOut;
  };
  // Only the digits 1 to 9 make a text non-zero.
  const Row rows[] = {{u"0.00", true}, {u"abc", true}, {u"", true}, {u"0.01", false}, {u"-0,0", true}, {u"9", false}};
  for (const auto& row : rows) EXPECT_EQ(TZoBaseReport::ZeroOut(row.text), row.zeroOut) << zortf_test::Utf8(row.text);
  EXPECT_TRUE(TZoBaseReport::Letter(u'a'));
  EXPECT_TRUE(TZoBaseReport::Letter(u'Z'));
  EXPECT_FALSE(TZoBaseReport::Letter(u'\u00E9'));
  EXPECT_FALSE(TZoBaseReport::Letter(u'_'));
  EXPECT_TRUE(TZoBaseReport::Digit(u'0'));
  EXPECT_FALSE(TZoBaseReport::Digit(u'\u0661'));  // Arabic-Indic one
}

TEST(Component, SettingInFileForgetsTheTemplateBuffer) {
  TZoRTF r;
  r.SetInFile(u"a.rtf");
  r.SetTemplateBuffer(ByteArray(std::string_view("{\\rtf1 x}")), 8);
  EXPECT_EQ(r.InFile(), u"") << "a buffer replaces the file";
  EXPECT_EQ(r.Lent(), 8);
  r.SetInFile(u"");  // unchanged: the buffer stays
  r.FreeTemplate();
  EXPECT_EQ(r.Lent(), -1);
  EXPECT_EQ(r.Pnt(), 1);
}

TEST(Component, FreeingTheFunctionListClearsTheLink) {
  TZoRTF r;
  auto list = std::make_unique<TZoUDFList>();
  r.SetUDFList(list.get());
  EXPECT_EQ(r.UDFList(), list.get());
  list.reset();
  EXPECT_EQ(r.UDFList(), nullptr);
}

TEST(Component, ReportGoingFirstLeavesTheFunctionListUsable) {
  auto list = std::make_unique<TZoUDFList>();
  {
    TZoRTF r;
    r.SetUDFList(list.get());
  }
  list.reset();  // must not notify the destroyed report
}

class OtherVersionList : public TZoUDFList {
 public:
  int Version() const override { return 300; }
};

TEST(Component, FunctionListOfAnotherVersionIsRefused) {
  TZoRTF r;
  OtherVersionList list;
  EXPECT_THROW_MSG(r.SetUDFList(&list), EIllegalFunctionUse, u"TZoRTF version 310 doesn't equal TZoUDFList version 300");
  EXPECT_EQ(r.UDFList(), nullptr);
}

// Three variables: a string, an entry without a type, a date-time.
void AddThreeVariables(TZoRTF& r) {
  r.VarList().Add(u"Name=Alfa");
  r.VarList().SetEntryType(0, zodtString);
  r.VarList().Add(u"Loose=1");
  r.VarList().Add(u"When={2013-01-31}");
  r.VarList().SetEntryType(2, zodtDateTime);
}

std::string Saved(TZoRTF& r) {
  TMemoryStream s;
  SaveComponent(s, r, "TZoRTF");
  return std::string(s.View());
}

TEST(Component, VarDataTypesAreStoredAsLittleEndianCodes) {
  TZoRTF r;
  r.SetName(u"ZoRTF1");
  AddThreeVariables(r);
  std::string text = Saved(r);
  // 3, 0, -1, 3 as four little-endian 32-bit integers.
  EXPECT_NE(text.find("  VarDataTypes = {\n    03000000" "00000000" "FFFFFFFF" "03000000}\n"), std::string::npos) << text;

  TZoRTF empty;
  EXPECT_NE(Saved(empty).find("VarDataTypes = {\n    00000000}"), std::string::npos);
}

TEST(Component, PublishedPropertiesRoundTrip) {
  TZoUDFList functions;
  functions.SetName(u"ZoUDFList1");
  TZoRTF r;
  r.SetName(u"ZoRTF1");
  r.SetInFile(u"in 'quoted' \u00E9.rtf");
  r.SetOutFile(u"out.doc");
  r.SetTrueValue(u"Ja");
  r.SetFalseValue(u"Nein");
  r.SetCharset(204);
  r.SetLang(1049);
  r.SetOptions(TZoRTFOptions{zoClearMissedFields, zoProcessFormFields});
  r.SetDisableControls(false);
  r.SetUnicodeByDefault(true);
  r.SetUDFList(&functions);
  AddThreeVariables(r);

  TMemoryStream s;
  SaveComponent(s, r, "TZoRTF");
  s.SetPosition(0);
  TZoRTF back;
  LoadComponent(s, back, "TZoRTF", [&](const String& name) -> TComponent* {
    return name == u"ZoUDFList1" ? &functions : nullptr;
  });

  EXPECT_EQ(back.Name(), u"ZoRTF1");
  EXPECT_EQ(back.InFile(), u"in 'quoted' \u00E9.rtf");
  EXPECT_EQ(back.OutFile(), u"out.doc");
  EXPECT_EQ(back.TrueValue(), u"Ja");
  EXPECT_EQ(back.FalseValue(), u"Nein");
  EXPECT_EQ(back.Charset(), 204);
  EXPECT_EQ(back.Lang(), 1049);
  EXPECT_EQ(back.Options(), (TZoRTFOptions{zoClearMissedFields, zoProcessFormFields}));
  EXPECT_FALSE(back.DisableControls());
  EXPECT_TRUE(back.UnicodeByDefault());
  EXPECT_EQ(back.UDFList(), &functions);
  ASSERT_EQ(back.VarList().Count(), 3);
  EXPECT_EQ(back.VarList().Strings(2), u"When={2013-01-31}");
  EXPECT_EQ(back.VarList().EntryType(0), zodtString);
  EXPECT_EQ(back.VarList().EntryType(1), zodtUnknown);
  EXPECT_EQ(back.VarList().EntryType(2), zodtDateTime);
}

TEST(Component, UnknownStoredTypeCodeReadsBackAsUnknown) {
  TZoRTF r;
  std::string text =
      "object R: TZoRTF\n  VarList.Strings = (\n    'A=1'\n    'B=2')\n"
      "  VarDataTypes = {\n    02000000" "07000000" "01000000}\nend\n";
  TMemoryStream s;
  s.WriteBytes(text);
  s.SetPosition(0);
  LoadComponent(s, r, "TZoRTF");
  EXPECT_EQ(r.VarList().EntryType(0), zodtUnknown);
  ASSERT_NE(r.VarList().Objects(0), nullptr) << "reading gives every entry a type object";
  EXPECT_EQ(r.VarList().EntryType(1), zodtNumber);
}

TEST(Component, StoredPropertyTheComponentLacksIsAnError) {
  TZoRTF r;
  TMemoryStream s;
  s.WriteBytes("object R: TZoRTF\n  Colour = 5\nend\n");
  s.SetPosition(0);
  EXPECT_THROW_MSG(LoadComponent(s, r, "TZoRTF"), EReadError, u"Error reading R.Colour: Property Colour does not exist");
}

}  // namespace
