/*
 * SetUp installs source_ as the request layer's credential source and starts recording message
 * boxes. startSim then launches the simulator and points source_.server at it, so it must run
 * before any request. TearDown undoes both steps.
 */
#pragma once
// A simulator, a credential source the test fills, and recorded message boxes.
#include "app/service/request_layer.h"
#include "platform/forms/msgbox.h"
#include "support/sim_process.h"

#include <gtest/gtest.h>

#include <memory>

class TestSource : public app::ServiceSource {
public:
  // The test sets these fields directly, and the request layer reads them back through the three
  // overrides.
  std::u16string server, login, password;
  std::u16string serverText() const override { return server; }
  std::u16string loginText() const override { return login; }
  std::u16string passwordText() const override { return password; }
};

class ServiceTest : public ::testing::Test {
protected:
  // A fatal failure here returns only from startSim, not from the test; calling it again replaces
  // the running simulator.
  void startSim(std::vector<std::string> options) {
    sim_ = std::make_unique<SimProcess>(std::move(options));
    ASSERT_TRUE(sim_->ok()) << sim_->error();
    source_.server = sim_->baseUrl16();
  }
  void SetUp() override {
    app::setServiceSource(&source_);
    forms::msgbox_seam::clearRecords();
    forms::msgbox_seam::startRecording();
  }
  void TearDown() override {
    // Drops the pointer to source_, which is destroyed along with the fixture.
    app::setServiceSource(nullptr);
    forms::msgbox_seam::stopRecording();
    forms::msgbox_seam::clearRecords();
  }
  static std::u16string code(const std::u16string& answer) {
    return app::GetTagValue(answer, u"<code>", u"</code>");
  }
  // The answer's code after the request, as every caller reads it.
  std::u16string request(const std::u16string& command, const std::u16string& params,
                         bool withCredentials) {
    return code(app::ServiceRequest(command, params, withCredentials));
  }

  TestSource source_;
  std::unique_ptr<SimProcess> sim_;
};

// Keeps only the low byte of each UTF-16 unit, so only ASCII text comes through unchanged; this is
// enough for failure messages.
inline std::string narrow(const std::u16string& s) {
  return std::string(s.begin(), s.end());
}
