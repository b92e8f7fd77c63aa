// own_dataset: a dataset of the application's own, derived from TDataSet, over a std::vector of
// structs that the application already has. Nothing is copied into a TMemDataSet: the dataset is a
// cursor over the vector, and turns the current element into field values when it moves.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dataset.h"
#include "report/zortf.h"

using namespace zortf;

struct Product {
  std::string name;  // UTF-8, as the application keeps it
  double price;
  int stock;
  bool discontinued;
};

class ProductDataSet : public TDataSet {
 public:
  // The vector must outlive the dataset; the dataset only refers to it.
  ProductDataSet(String name, const std::vector<Product>& products) : products_(products) {
    SetName(std::move(name));
    // Fields by name and type, in the order their indexes follow (0, 1, ...).
    AddFieldDef(u"Name", TFieldType::ftString);
    AddFieldDef(u"Price", TFieldType::ftCurrency);
    AddFieldDef(u"Stock", TFieldType::ftInteger);
    AddFieldDef(u"Discontinued", TFieldType::ftBoolean);
    First();
  }

  // Navigation: Eof is true after Next on the last element and for an empty vector, Bof after
  // First, or Prior on the first element. Every move tells the observers (DataChanged), also one
  // that stays on the same element.
  void First() override {
    SetBof(true);
    SetEof(products_.empty());
    MoveTo(0);
  }
  void Next() override {
    SetBof(false);
    if (current_ + 1 < products_.size()) {
      MoveTo(current_ + 1);
    } else {
      SetEof(true);
      DataChanged();
    }
  }
  void Prior() override {
    SetEof(products_.empty());
    SetBof(current_ == 0);
    MoveTo(current_ > 0 ? current_ - 1 : current_);
  }
  void Last() override {
    SetEof(true);
    SetBof(products_.empty());
    MoveTo(products_.empty() ? 0 : products_.size() - 1);
  }
  int RecordCount() const override { return static_cast<int>(products_.size()); }
  int RecNo() const override { return products_.empty() ? 0 : static_cast<int>(current_) + 1; }

  // A bookmark is the element's index.
  TBookmark GetBookmark() const override { return TBookmark{products_.empty() ? -1 : static_cast<int64_t>(current_)}; }
  bool BookmarkValid(const TBookmark& b) const override {
    return b.value >= 0 && static_cast<size_t>(b.value) < products_.size();
  }
  void GotoBookmark(const TBookmark& b) override {
    if (!BookmarkValid(b)) throw EDatabaseError(Name() + u": Record not found");
    SetEof(false);
    SetBof(false);
    MoveTo(static_cast<size_t>(b.value));
  }

  // The value of field `index` of the current element; the reference stays valid until the
  // dataset moves.
  const TFieldValue& FieldValue(int index) const override { return row_.at(static_cast<size_t>(index)); }

 private:
  // Makes element i the current one and tells the dataset's observers.
  void MoveTo(size_t i) {
    current_ = i;
    if (products_.empty()) {
      row_.assign(FieldCount(), TFieldValue{});
    } else {
      const Product& p = products_[i];
      row_ = {Utf8ToString(p.name), p.price, int64_t{p.stock}, p.discontinued};
    }
    DataChanged();
  }

  const std::vector<Product>& products_;
  size_t current_ = 0;
  std::vector<TFieldValue> row_;
};

int main() {
  const std::vector<Product> catalogue{
      {"Aged Manchego", 34.8, 86, false},
      {"Comté 18 mois", 38.0, 0, false},
      {"Sparkling Elderflower", 9.8, 120, true},
  };
  ProductDataSet products(u"Products", catalogue);

  const std::string rtf = R"({\rtf1\ansi
\pard \\SCAN(Products)\\\par
\pard \\Products:Name\\: \\FFIX(Products:Price,2)\\
\\IF(Products:Discontinued)\\ (discontinued)\\ELSIF(Products:Stock=0)\\ (out of stock)\\ENDIF\\\par
\pard \\ENDSCAN\\\par
}
)";
  TZoRTF report;
  report.SetTemplateBuffer(ByteArray(rtf), static_cast<int>(rtf.size()));
  TMemoryStream document;
  report.ExecuteStream({&products}, document);

  std::fwrite(document.View().data(), 1, document.View().size(), stdout);
  return 0;
}
