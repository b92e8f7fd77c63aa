// A shared, reference-counted byte buffer: copies share the bytes, as a buffer handed to the
// engine by its caller is referenced, never copied.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zortf {

class ByteArray {
 public:
  ByteArray() = default;
  explicit ByteArray(size_t size) : bytes_(std::make_shared<std::vector<uint8_t>>(size)) {}
  explicit ByteArray(std::vector<uint8_t> bytes)
      : bytes_(std::make_shared<std::vector<uint8_t>>(std::move(bytes))) {}
  explicit ByteArray(std::string_view bytes)
      : bytes_(std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end())) {}

  size_t size() const { return bytes_ ? bytes_->size() : 0; }
  bool empty() const { return size() == 0; }
  const uint8_t* data() const { return bytes_ ? bytes_->data() : nullptr; }
  uint8_t* data() { return bytes_ ? bytes_->data() : nullptr; }
  uint8_t operator[](size_t i) const { return (*bytes_)[i]; }
  uint8_t& operator[](size_t i) { return (*bytes_)[i]; }
  void resize(size_t n) {
    if (!bytes_) bytes_ = std::make_shared<std::vector<uint8_t>>();
    bytes_->resize(n);
  }
  // Drops this reference; the bytes live on while another copy refers to them.
  void reset() { bytes_.reset(); }
  long use_count() const { return bytes_.use_count(); }
  std::string_view view() const {
    return bytes_ ? std::string_view(reinterpret_cast<const char*>(bytes_->data()), bytes_->size())
                  : std::string_view();
  }

 private:
  std::shared_ptr<std::vector<uint8_t>> bytes_;
};

}  // namespace zortf
