// CNetworkCheckMenuScene (NETWORK CHECK): the PC's network configuration,
// read anew every frame, and the credit library's keep-alive test kept
// running: a new test 61 frames after each result.
#include "kzm-net-ifinfo.h"
#include "network/network-texts.h"
#include "ov3-share.h"
#include "page/test-menu-page.h"
#include "qc/qc-keepalive.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "wbq.h"

namespace {

constexpr int32_t kKeepAliveWaiting = -1;
constexpr int32_t kFramesBetweenTests = 60;

enum NetworkCheckRow {
  kRowAddress, kRowMask, kRowGateway, kRowDomain, kRowDns, kRowDns2, kRowBlank, kRowDhcp, kRowMac,
  kRowShare, kNetworkCheckRows
};

const char *const kNetworkCheckLabels[kNetworkCheckRows] = {
    "IP ADDRESS", "SUBNET MASK", "DEFAULT GATEWAY", "DOMAIN NAME", "DNS SERVER", "", "", "DHCP SERVER",
    "MAC ADDRESS", "LAN SHARE"};

// The address rows and the kinds the core answers them by.
struct AddressRow {
  NetworkCheckRow row;
  int32_t kind;
};
const AddressRow kAddressRows[] = {
    {kRowAddress, KZM_NET_INFO_ADDRESS}, {kRowMask, KZM_NET_INFO_NETMASK},
    {kRowGateway, KZM_NET_INFO_GATEWAY}, {kRowDhcp, KZM_NET_INFO_DHCP_SERVER},
    {kRowDns, KZM_NET_INFO_DNS1},        {kRowDns2, KZM_NET_INFO_DNS2}};

class CNetworkCheckMenuScene : public CTestMenuPage<CNetworkCheckMenuScene> {
 public:
  void StateShow() {
    if (IsTestMenuKeyPressed(kTestKeysExecute)) holder_.SetNextState(&CNetworkCheckMenuScene::StateLeave);
  }
  void StateLeave() { ReturnProcess(0); }

 protected:
  bool AttachPage(intptr_t) override {
    ShowTitles("NETWORK OPTIONS", "NETWORK CHECK", kFooterExitOnly);
    for (const char *&value : values_) value = nullptr;
    restart_pending_ = !RestartKeepAliveTestWhenIdle();
    keepalive_counter_ = kKeepAliveWaiting;
    StartStates(&CNetworkCheckMenuScene::StateShow);
    return true;
  }
  void MovePage(bool) override {
    RefreshTexts();
    StepKeepAlive();
    holder_.Step();
  }
  void DrawPage() override {
    for (int32_t row = 0; row < kNetworkCheckRows; ++row) {
      int32_t y = TestMenuRowY(row);
      PrintTextEx(kTestMenuRowX, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "%s",
                  kNetworkCheckLabels[row]);
      if (values_[row])
        PrintTextEx(kTestMenuValueX, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "%s",
                    values_[row]);
    }
  }

 private:
  void RefreshTexts() {
    for (const AddressRow &address : kAddressRows) {
      uint8_t bytes[4] = {};
      FormatNetworkAddress(kzm_net_get_info(address.kind, bytes, sizeof bytes, nullptr), bytes,
                           addresses_[address.row]);
      values_[address.row] = addresses_[address.row];
    }
    uint8_t mac[6] = {};
    FormatNetworkMac(kzm_net_get_info(KZM_NET_INFO_MAC, mac, sizeof mac, nullptr), mac, mac_);
    values_[kRowMac] = mac_;
    ReadNetworkDomainName(domain_);
    values_[kRowDomain] = domain_;
    int32_t share_state = SHARE_SERVER_OFF;
    values_[kRowShare] = ShareServerStateText(share_ctrl(SHARE_CTRL_SERVER_STATE, &share_state), share_state);
  }
  // The result itself is the QC board's to read; here the test only runs.
  // A visit's first test counts from zero, also when the check is entered
  // again while the test of the last visit still runs.
  void StepKeepAlive() {
    if (restart_pending_) {
      restart_pending_ = !RestartKeepAliveTestWhenIdle();
    } else if (keepalive_counter_ == kKeepAliveWaiting) {
      uint8_t result[WBQ_KEEPALIVE_RESULT_SIZE];
      if (wbq_keepalive_test_request_wait(result) != WBQ_WAIT_BUSY) keepalive_counter_ = 0;
    } else if (keepalive_counter_ <= kFramesBetweenTests) {
      ++keepalive_counter_;
    } else {
      wbq_keepalive_test_request(0);
      keepalive_counter_ = kKeepAliveWaiting;
    }
  }

  const char *values_[kNetworkCheckRows] = {};
  char addresses_[kNetworkCheckRows][kNetworkAddressTextSize] = {};
  char mac_[kNetworkMacTextSize] = {};
  char domain_[kNetworkDomainTextSize] = {};
  int32_t keepalive_counter_ = kKeepAliveWaiting;
  bool restart_pending_ = false;
};

}  // namespace

CProcess *CreateNetworkCheckMenuScene() { return new CNetworkCheckMenuScene; }
