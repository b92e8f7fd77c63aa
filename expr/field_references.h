// Binding a recorded field reference (alias:field or alias:(n)) to a field of the run's datasets.
#pragma once

#include <vector>

#include "program/row_content.h"

namespace zortf {

class TDataSet;
class TZoExpressionHost;

// Finds the dataset that `report` maps content.Dalias to among DataSets, and in it the field
// named content.Field (ASCII case ignored) or, for "(n)", the field at index n. Sets NField to the
// field's index and DefinedType to rcdata when found; NField -1 and DefinedType rcsimple when not.
void ResolveField(TZoExpressionHost& report, const std::vector<TDataSet*>& DataSets, TZoRowContent& content);

}  // namespace zortf
