// Finding a record by the value of one field, as one move of the dataset.
#pragma once

#include "platform/dataset.h"

namespace zortf {

// Makes the first record whose field fieldName reads as value (AsString) the current one and
// returns true; returns false, with the current record where it was, when none does. Those who
// follow the dataset see one change, where the search ended; their errors reach the caller.
bool Locate(TDataSet& ds, StringView fieldName, const String& value);

}  // namespace zortf
