// libFuzzer target: any bytes as a CSV file. The source is either read into a dataset, whose
// records are then all visited and their values read as text, or refused with EDataSourceError.
#include <cstdint>
#include <string_view>

#include "data/csv_dataset.h"
#include "data/data_error.h"

using namespace zortf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    TCSVDataSet set(u"C", std::string_view(reinterpret_cast<const char*>(data), size), u"fuzz.csv");
    for (set.First(); !set.Eof(); set.Next())
      for (int i = 0; i < set.FieldCount(); ++i) (void)set.Fields(i)->AsString();
  } catch (const EDataSourceError&) {
  }
  return 0;
}
