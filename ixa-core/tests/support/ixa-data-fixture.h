// Player tests over animation data: the test host's block accepts every
// data version and serves animation data by name (`sources`), and the data
// record the test reads is released before term.
#ifndef IXA_DATA_FIXTURE_H
#define IXA_DATA_FIXTURE_H

#include <map>
#include <string>
#include <vector>

#include "ixa-data.h"
#include "ixa-render.h"
#include "ixa-test-host.h"

class IxaDataFixture : public IxaPlayerTest {
 protected:
  void SetUp() override {
    IxaPlayerTest::SetUp();
    current = this;
    host.block.data_versions = 0xFFFFFFFF;
    host.block.callbacks[IXA_RENDER_GET_IXA_SOURCE - 1] = reinterpret_cast<ixa_render_callback>(source);
    ixa_render_set_params(&host.block);
  }
  void TearDown() override {
    ixa_data_release(&data);
    IxaPlayerTest::TearDown();
    current = nullptr;
  }
  ixa_data data = {};
  std::map<std::string, std::vector<uint8_t>> sources;
  std::vector<std::string> asked;  // names the player asked the host for

 private:
  static const void *source(const char *name) {
    current->asked.push_back(name);
    auto it = current->sources.find(name);
    return it == current->sources.end() ? nullptr : it->second.data();
  }
  static inline IxaDataFixture *current = nullptr;
};

#endif
