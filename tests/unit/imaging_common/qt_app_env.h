#pragma once
// Included by one source file of a test program: a GUI application on the offscreen platform for
// the tests that use the clipboard.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>

namespace imaging_test {
class QtApplication : public ::testing::Environment {
public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "imaging_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

private:
  std::unique_ptr<QGuiApplication> app_;
};
[[maybe_unused]] inline auto* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplication);
} // namespace imaging_test
