// The QApplication of the test program, made and destroyed around all the tests.
#include <memory>

#include "app_test_support.h"

namespace zortf_test {
namespace {

class QtApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "zortf_app_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

// Google Test owns the environment from here on.
[[maybe_unused]] const ::testing::Environment* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(std::make_unique<QtApplication>().release());

}  // namespace

QApplication& App() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

}  // namespace zortf_test
