// A facility answer served through the test peer to a facility machine of
// the test's own, for modules that read facility values through ov3_query.
// Needs the platform core booted; everything else it sets up itself.
#ifndef OV3_TESTS_FACILITY_PEER_H
#define OV3_TESTS_FACILITY_PEER_H

#include <memory>
#include <string>
#include <vector>

#include "services/periodic-fixture.h"

namespace ov3test {

class FacilityPeer {
 public:
  FacilityPeer() : own_peer_(std::make_unique<TestPeer>()), peer_(own_peer_.get()) {
    ov3_option_set(OV3_OPT_SERVICE, 1);
    wtrp_module_boot(nullptr);
    wtrp_init("127.0.0.1", 0, 0, 0, 0, "TESTTAG1", 0, 5704, 1);
    servurl_boot(peer_->Url("/service/").c_str(), 8);
    Start({});
  }
  // On the test's running RPC layer and peer; the URL table then routes
  // "facility" and the services named to the peer.
  FacilityPeer(TestPeer &peer, const std::vector<std::string> &also_routed) : peer_(&peer) { Start(also_routed); }
  ~FacilityPeer() {
    if (client_) {
      wtrp_dispose(client_->wtrp);
      ov3_fac_free(client_);
      kzm_event_destroy(client_->event);
      ov3_free(client_);
    }
    ov3_facility_shutdown();
    if (!own_peer_) return;
    own_peer_.reset();
    servurl_finish();
    wtrp_finish();
    wtrp_module_finish();
    ov3_option_set(OV3_OPT_SERVICE, 0);
  }
  FacilityPeer(const FacilityPeer &) = delete;
  FacilityPeer &operator=(const FacilityPeer &) = delete;

  // The next "facility.get" is answered with body under "facility"; the
  // machine sends it and examines the answer. True when it runs well.
  bool Serve(const std::string &body) {
    if (!client_) return false;
    peer_->Script("facility.get", ModuleAnswer("facility", 0, 0, body));
    ov3_stm *stm = client_->stm[OV3_SLOT_FACILITY];
    constexpr uint32_t kRefresh = 1u << 23;
    stm_dispatch(client_, stm_state_of(stm->state) == 0 ? kFacStart : kRefresh);
    uint32_t taken = 0;
    kzm_event_wait(client_->event, kFacAnswer, KZM_EVENT_WAIT_ANY, &taken, 20000);
    stm_dispatch(client_, taken & client_->event_mask);
    return stm->state == 2 && stm->ustate == STM_RUNNING;
  }

 private:
  void Start(const std::vector<std::string> &also_routed) {
    EXPECT_EQ(ov3_facility_add(), 0);
    servurl_reset_back();
    for (const std::string &name : also_routed) EXPECT_EQ(servurl_set(name.c_str(), peer_->Url("/svc/").c_str()), 1);
    EXPECT_EQ(servurl_set("facility", peer_->Url("/svc/").c_str()), 1);
    servurl_swap();
    EXPECT_GT(ov3_facility_boot("ascii"), 0);
    stm_event_table_build(nullptr);
    ov3_identity id = PeriodicIdentity("0123456789ABCDEF", 4096);
    client_ = ov3_new(nullptr, &id);
    EXPECT_NE(client_, nullptr);
    if (client_) {
      EXPECT_EQ(ov3_fac_init(client_, record_action), 0);
    }
  }
  std::unique_ptr<TestPeer> own_peer_;
  TestPeer *peer_;
  ov3_client *client_ = nullptr;
};

}  // namespace ov3test

#endif
