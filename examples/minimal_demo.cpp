// Renders a template through the report component into a file:
//   zortf_minimal_demo <template.rtf> <output.rtf>
#include <iostream>

#include "report/zortf.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zortf_minimal_demo <template.rtf> <output.rtf>\n";
    return 2;
  }
  zortf::TZoRTF report;
  report.SetInFile(zortf::Utf8ToString(argv[1]));
  report.SetOutFile(zortf::Utf8ToString(argv[2]));
  try {
    report.Execute({});
  } catch (const zortf::Exception& e) {
    std::cerr << "zortf_minimal_demo: " << e.what() << '\n';
    return 1;
  }
  std::cout << "wrote " << argv[2] << '\n';
  return 0;
}
