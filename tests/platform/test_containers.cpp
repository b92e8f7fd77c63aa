// String lists, byte buffers and streams.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/byte_array.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "test_support.h"

using namespace zortf;

namespace {

class Counted : public TObject {
 public:
  explicit Counted(int& alive) : alive_(alive) { ++alive_; }
  ~Counted() override { --alive_; }

 private:
  int& alive_;
};

TEST(StringList, NameValueEntriesAreFoundIgnoringAsciiCase) {
  TStringList l;
  l.Add(u"QR=0");
  l.Add(u"=1");
  l.Add(u"plain");
  l.Add(u"Qr2=1=x");
  EXPECT_EQ(l.IndexOfName(u"qr"), 0);
  EXPECT_EQ(l.IndexOfName(u"QR2"), 3);
  EXPECT_EQ(l.IndexOfName(u""), 1);
  EXPECT_EQ(l.IndexOfName(u"plain"), -1) << "an entry without '=' has no name";
  EXPECT_EQ(l.Names(3), u"Qr2");
  EXPECT_EQ(l.ValueFromIndex(3), u"1=x") << "the value is everything after the first '='";
  EXPECT_EQ(l.Values(u"qr2"), u"1=x");
  EXPECT_EQ(l.Values(u"missing"), u"");
  EXPECT_EQ(l.IndexOf(u"PLAIN"), 2);
  l.SetValues(u"QR", u"5");
  EXPECT_EQ(l.Strings(0), u"QR=5");
  l.SetValues(u"New", u"7");
  EXPECT_EQ(l.Strings(4), u"New=7");
  l.SetValues(u"new", u"");
  EXPECT_EQ(l.Count(), 4);
}

TEST(StringList, AttachedObjectsAreFreedWithTheirEntries) {
  int alive = 0;
  {
    TStringList l;
    l.AddObject(u"a", std::make_unique<Counted>(alive));
    l.AddObject(u"b", std::make_unique<Counted>(alive));
    l.AddObject(u"c", std::make_unique<Counted>(alive));
    EXPECT_EQ(alive, 3);
    l.Delete(1);
    EXPECT_EQ(alive, 2);
    l.SetObject(0, std::make_unique<Counted>(alive));
    EXPECT_EQ(alive, 2) << "the replaced object is freed";
    TStringList copy;
    copy.AssignStrings(l);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Objects(0), nullptr) << "objects are not copied";
  }
  EXPECT_EQ(alive, 0);
}

TEST(StringList, IndexOutOfRangeIsAListError) {
  TStringList l;
  l.Add(u"x");
  EXPECT_THROW_MSG(l.Strings(1), EListError, u"List index out of bounds (1)");
  EXPECT_THROW_MSG(l.Delete(-1), EListError, u"List index out of bounds (-1)");
}

TEST(ByteArray, CopiesShareTheBytes) {
  ByteArray a(std::string_view("abc"));
  ByteArray b = a;
  b[0] = 'x';
  EXPECT_EQ(a.view(), "xbc");
  EXPECT_EQ(a.use_count(), 2);
  b.reset();
  EXPECT_EQ(a.use_count(), 1);
  EXPECT_TRUE(ByteArray().empty());
}

TEST(MemoryStream, ReadsWritesAndSeeksLikeAFile) {
  TMemoryStream s;
  s.WriteBytes("hello");
  EXPECT_EQ(s.Size(), 5);
  s.SetPosition(1);
  s.WriteBytes("EL");
  EXPECT_EQ(s.View(), "hELlo");
  s.Seek(-1, TSeekOrigin::soEnd);
  char c = 0;
  EXPECT_EQ(s.Read(&c, 10), 1);
  EXPECT_EQ(c, 'o');
  EXPECT_EQ(s.Read(&c, 1), 0) << "nothing to read at the end";
  s.SetPosition(8);
  s.WriteBytes("!");
  EXPECT_EQ(s.Size(), 9) << "writing past the end grows the stream";
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_THROW_MSG(s.ReadBuffer(&c, 1), EReadError, u"Stream read error");
}

TEST(Streams, CopyFromWithCountZeroCopiesTheWholeSource) {
  TMemoryStream src, dst;
  std::string big(200000, 'a');
  big[199999] = 'z';
  src.WriteBytes(big);
  EXPECT_EQ(dst.CopyFrom(src, 0), 200000);
  EXPECT_EQ(dst.View(), big);
  src.SetPosition(199998);
  dst.Clear();
  EXPECT_EQ(dst.CopyFrom(src, 2), 2);
  EXPECT_EQ(dst.View(), "az");
}

TEST(FileStream, CreatesReadsAndReportsFailures) {
  zortf_test::TempDir dir;
  String name = Utf8ToString(dir / "f.bin");
  {
    TFileStream f(name, TFileMode::fmCreate);
    f.WriteBytes("0123456789");
    EXPECT_EQ(f.Size(), 10);
  }
  {
    TFileStream f(name, TFileMode::fmOpenRead);
    f.Seek(4, TSeekOrigin::soBeginning);
    char buf[3] = {};
    f.ReadBuffer(buf, 3);
    EXPECT_EQ(std::string(buf, 3), "456");
    EXPECT_EQ(f.Position(), 7);
  }
  {
    TFileStream f(name, TFileMode::fmCreate);  // an existing file is emptied
    EXPECT_EQ(f.Size(), 0);
  }
  String missing = Utf8ToString(dir / "none/x.bin");
  EXPECT_THROW_MSG(TFileStream(missing, TFileMode::fmOpenRead), EFOpenError,
                   u"Cannot open file \"" + missing + u"\". No such file or directory");
  EXPECT_THROW_MSG(TFileStream(missing, TFileMode::fmCreate), EFCreateError,
                   u"Cannot create file \"" + missing + u"\". No such file or directory");
}

TEST(FileStream, NonAsciiFileNamesAreUtf8OnDisk) {
  zortf_test::TempDir dir;
  TMemoryStream s;
  s.WriteBytes("x");
  s.SaveToFile(Utf8ToString(dir / "Rechnung-\xC3\xBC.rtf"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Rechnung-\xC3\xBC.rtf"));
  TMemoryStream back;
  back.LoadFromFile(Utf8ToString(dir / "Rechnung-\xC3\xBC.rtf"));
  EXPECT_EQ(back.View(), "x");
}

}  // namespace
