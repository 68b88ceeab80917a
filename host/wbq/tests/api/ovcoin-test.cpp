// The e-money options survive a restart like the credit options; a state
// file of the first version still reads; scripted failures answer as a
// silent service.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "state/state.h"
#include "wbq-fixture.h"

namespace wbq_test {
namespace {

using OvcoinTest = WbqTest;

TEST_F(OvcoinTest, OptionsSurviveARestart) {
  start();
  wbq_ovcoin_options options{};
  ASSERT_EQ(wbq_ovcoin_get_option(&options), WBQ_OK);
  options.bytes[0] = 1;
  options.bytes[4] = 100;
  ASSERT_EQ(wbq_ovcoin_set_option(&options), WBQ_OK);
  wbq_term();
  start();
  wbq_ovcoin_options back{};
  ASSERT_EQ(wbq_ovcoin_get_option(&back), WBQ_OK);
  EXPECT_EQ(std::memcmp(&back, &options, sizeof options), 0);
}

// Files of the earlier versions read: version 1 (magic, version, 64
// option bytes, four counters, CRC) without the e-money options, version
// 2 with them but without cards; the next write keeps what they held.
TEST_F(OvcoinTest, EarlierVersionStateFilesRead) {
  for (size_t size : {size_t{wbq::kStateFileSizeV1}, size_t{wbq::kStateFileSizeV2}}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> bytes(size);
    std::memcpy(bytes.data(), "WBQS", 4);
    bytes[4] = size == wbq::kStateFileSizeV1 ? 1 : 2;
    bytes[8 + 59] = 0x02;  // one coin, two credits
    bytes[72] = 5;  // credits
    if (size == wbq::kStateFileSizeV2) bytes[88 + 4] = 77;  // e-money price of kind 1
    uint32_t crc = (uint32_t)crc32(0L, bytes.data(), (uInt)(size - 4));
    for (int i = 0; i < 4; ++i) bytes[size - 4 + i] = (uint8_t)(crc >> (8 * i));
    std::ofstream(state_path(), std::ios::binary).write(reinterpret_cast<char *>(bytes.data()), (std::streamsize)size);
    start();
    ASSERT_EQ(wbq_credit_coin_throw(1, 1), WBQ_OK);  // written as the current version
    wbq_term();
    start();
    EXPECT_EQ(status().credits, 7);
    wbq_credit_options options{};
    ASSERT_EQ(wbq_credit_get_option_blocking(&options), WBQ_OK);
    EXPECT_EQ(options.bytes[59], 0x02);
    EXPECT_EQ(wbq_ovcoin_query_price(1), size == wbq::kStateFileSizeV2 ? 77 : 0);
    wbq_term();
  }
}

TEST_F(OvcoinTest, StatusNetworkAndScriptedFailures) {
  wbq_host_config config = {};
  config.folder = folder_.c_str();
  config.log = capture_log;
  config.ovcoin_status = 2;
  config.net_address[0] = 0x0a000001;
  config.net_address[1] = 0x0a0000fe;
  config.net_mask = 0xffffff00;
  config.net_ports[0] = 5700;
  config.net_ports[1] = 5731;
  ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
  ASSERT_EQ(wbq_init(0), WBQ_OK);
  while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
  }
  int state = 0;
  EXPECT_EQ(wbq_ovcoin_get_status(&state), WBQ_OK);
  EXPECT_EQ(state, 2);
  wbq_net_property net{};
  EXPECT_EQ(wbq_net_property_get(&net), WBQ_OK);
  EXPECT_EQ(net.gateway, 0x0a0000feu);
  EXPECT_EQ(net.mask, 0xffffff00u);
  EXPECT_EQ(net.port, 5700);
  EXPECT_EQ(net.gateway_port, 5731);
  EXPECT_EQ(wbq_reget_net_property(), WBQ_OK);
  wbq_term();

  config.fail_calls = WBQ_FAIL_OVCOIN_GET | WBQ_FAIL_OVCOIN_SET | WBQ_FAIL_OVCOIN_STATUS |
                      WBQ_FAIL_NET_PROPERTY;
  ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
  ASSERT_EQ(wbq_init(0), WBQ_OK);
  while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
  }
  wbq_ovcoin_options options{};
  EXPECT_EQ(wbq_ovcoin_get_option(&options), WBQ_ERR_IO);
  EXPECT_EQ(wbq_ovcoin_set_option(&options), WBQ_ERR_IO);
  EXPECT_EQ(wbq_ovcoin_get_status(&state), WBQ_ERR_IO);
  EXPECT_EQ(wbq_net_property_get(&net), WBQ_ERR_IO);
  EXPECT_EQ(wbq_reget_net_property(), WBQ_ERR_IO);
  EXPECT_EQ(wbq_ovcoin_get_option(nullptr), WBQ_ERR_ARGUMENT);
}

}  // namespace
}  // namespace wbq_test
