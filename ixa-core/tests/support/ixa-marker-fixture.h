// Player tests whose script functions show when they run: a "marker"
// function N increments the missing register 100 + N, which leaves "inc
// local data not exist(1NN/..)" in the log, so the log gives the order of
// the calls. A one-frame movie is the current layer.
#ifndef IXA_MARKER_FIXTURE_H
#define IXA_MARKER_FIXTURE_H

#include <string>
#include <vector>

#include "ixa-play-fixture.h"
#include "ixa-script-functions.h"

class IxaMarkerFixture : public IxaPlayFixture {
 protected:
  static constexpr int kMarks = 100;

  void SetUp() override {
    IxaPlayFixture::SetUp();
    LoadCurrent();
  }
  void TearDown() override {
    host.on_report = nullptr;
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
    scripts.release();
    IxaPlayFixture::TearDown();
  }
  // A function of `params` parameters, bound to `bound` when given.
  ixa_variant Marker(int n, uint8_t params = 1, ixa_object *bound = nullptr) {
    return scripts.make(ixaw::Code().op(vmtest::kIncLocalI).u30(kMarks + (uint32_t)n).op(vmtest::kReturnVoid),
                        params, bound);
  }
  static std::string MarkText(int n) { return "inc local data not exist(" + std::to_string(kMarks + n) + "/"; }
  // The marker numbers in the order they ran.
  std::vector<int> Ran() const {
    static const std::string kMark = "inc local data not exist(";
    std::vector<int> out;
    for (const IxaReport &r : host.reports)
      if (r.text.rfind(kMark, 0) == 0) out.push_back(std::stoi(r.text.substr(kMark.size())) - kMarks);
    return out;
  }

  ScriptFunctions scripts;
};

#endif
