// Helpers shared by the test suites.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/exception.h"
#include "platform/ustring.h"

// Asserts that `statement` throws exactly the exception class `type` with the message `message`
// (UTF-8 or UTF-16 literal).
#define EXPECT_THROW_MSG(statement, type, message)                                        \
  do {                                                                                    \
    try {                                                                                 \
      statement;                                                                          \
      ADD_FAILURE() << "expected " #type " with message: " << ::zortf_test::Utf8(message); \
    } catch (const type& e) {                                                             \
      EXPECT_EQ(typeid(e), typeid(type)) << "thrown class differs from " #type;           \
      EXPECT_EQ(::zortf_test::Utf8(e.Message()), ::zortf_test::Utf8(message));            \
    }                                                                                     \
  } while (0)

namespace zortf_test {

inline std::string Utf8(const std::string& s) { return s; }
inline std::string Utf8(const char* s) { return s; }
inline std::string Utf8(const zortf::String& s) { return zortf::StringToUtf8(s); }
inline std::string Utf8(const char16_t* s) { return zortf::StringToUtf8(s); }

// The bytes of a file; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A fresh, empty folder under the system's temporary directory, removed when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zortf-test-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A fresh folder that TMPDIR names while the object lives, so a test sees every temporary file a
// run makes; the old TMPDIR comes back when it goes.
class TempDirAsTmp : public TempDir {
 public:
  TempDirAsTmp() {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    setenv("TMPDIR", path().c_str(), 1);
  }
  ~TempDirAsTmp() {
    if (old_)
      setenv("TMPDIR", old_->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  TempDirAsTmp(const TempDirAsTmp&) = delete;
  TempDirAsTmp& operator=(const TempDirAsTmp&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace zortf_test
