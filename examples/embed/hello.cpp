// hello: the smallest useful program. A dataset of three rows built in code, a template held in a
// string, and the filled document written to standard output.
#include <cstdio>
#include <string>

#include "platform/mem_dataset.h"
#include "report/zortf.h"

using namespace std::string_literals;
using namespace zortf;

int main() {
  // The dataset's name is the alias the template uses (People:Name). Text is UTF-16 (u"..."s).
  TMemDataSet people(u"People", {{u"Name", TFieldType::ftString}, {u"Visits", TFieldType::ftInteger}});
  people.AppendRecord({u"Ada"s, int64_t{3}});
  people.AppendRecord({u"Grace"s, int64_t{12}});
  people.AppendRecord({u"Linus"s, int64_t{7}});

  // In an RTF file a backslash the author typed is written \\, so a tag \People:Name\ reads
  // \\People:Name\\ here. SCAN(People) ... ENDSCAN repeats its part once per record; a command
  // alone in its paragraph leaves no empty paragraph behind.
  const std::string rtf = R"({\rtf1\ansi
\pard Visitors:\par
\pard \\SCAN(People)\\\par
\pard \\People:Name\\ came \\People:Visits\\ times.\par
\pard \\ENDSCAN\\\par
}
)";

  TZoRTF report;
  report.SetTemplateBuffer(ByteArray(rtf), static_cast<int>(rtf.size()));
  TMemoryStream document;
  report.ExecuteStream({&people}, document);

  std::fwrite(document.View().data(), 1, document.View().size(), stdout);
  return 0;
}
