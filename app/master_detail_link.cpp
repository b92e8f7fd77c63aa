#include "app/master_detail_link.h"

namespace zortf {

namespace {

// The value of a key field as a query parameter: whole numbers bind as integers, the rest as text.
TQueryParamValue KeyOf(const TField& f) {
  switch (f.DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
      return f.AsLargeInt();
    default:
      return f.AsString();
  }
}

}  // namespace

TMasterDetailLink::TMasterDetailLink(TSQLDataSet& master, String masterField, TSQLDataSet& detail)
    : master_(master), field_(std::move(masterField)), detail_(detail) {
  listenerId_ = master_.AddListener([this] { MasterOpened(); }, [this] { MasterClosing(); });
  if (master_.Active()) MasterOpened();
}

TMasterDetailLink::~TMasterDetailLink() {
  MasterClosing();
  master_.RemoveListener(listenerId_);
}

void TMasterDetailLink::MasterOpened() {
  observed_ = master_.DataSet();
  observerId_ = observed_->AddObserver(nullptr, [this] { Follow(); });
  Follow();
}

void TMasterDetailLink::MasterClosing() {
  if (observed_) observed_->RemoveObserver(observerId_);
  observed_ = nullptr;
  shown_.reset();
}

void TMasterDetailLink::Follow() {
  // An empty master has no key; the empty text matches no detail record.
  TQueryParamValue key = observed_->IsEmpty() ? TQueryParamValue(String()) : KeyOf(*observed_->FieldByName(field_));
  if (detail_.Active() && shown_ == key) return;
  detail_.Close();
  detail_.SetParam(field_, key);
  shown_ = key;
  detail_.Open();
}

}  // namespace zortf
