// Player tests over animation data: the test host's block accepts every
// data version, and the data record the test reads is released before term.
#ifndef IXA_DATA_FIXTURE_H
#define IXA_DATA_FIXTURE_H

#include "ixa-data.h"
#include "ixa-render.h"
#include "ixa-test-host.h"

class IxaDataFixture : public IxaPlayerTest {
 protected:
  void SetUp() override {
    IxaPlayerTest::SetUp();
    host.block.data_versions = 0xFFFFFFFF;
    ixa_render_set_params(&host.block);
  }
  void TearDown() override {
    ixa_data_release(&data);
    IxaPlayerTest::TearDown();
  }
  ixa_data data = {};
};

#endif
