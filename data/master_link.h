// How a detail dataset follows its master: the subscription to the master's moves, and the text
// by which the values of linked fields are compared.
#pragma once

#include <functional>
#include <memory>

#include "platform/dataset.h"

namespace zortf {

// Calls `onMoved` after every move of `master` (and every change of its data) for as long as both
// live; either may be destroyed first.
class TMasterLink {
 public:
  TMasterLink(TDataSet& master, std::function<void()> onMoved);
  ~TMasterLink();
  TMasterLink(const TMasterLink&) = delete;
  TMasterLink& operator=(const TMasterLink&) = delete;

  TDataSet& Master() const { return master_; }

 private:
  TDataSet& master_;
  std::weak_ptr<const void> masterLifetime_;
  int id_;
};

// The text that a linked field's value is compared by, so that a CSV field "10248" matches a query's
// integer 10248: whole numbers as decimal integers, other numbers with 17 significant digits, true
// and false as 1 and 0, dates as "YYYY-MM-DD HH:MM:SS", texts as they are. False for null, which
// matches nothing, and for a blob.
bool LinkKeyText(const TFieldValue& value, String& text);

// A date-time value as a database keeps it in text: "YYYY-MM-DD HH:MM:SS".
String DateTimeKeyText(const TDateTimeValue& value);

}  // namespace zortf
