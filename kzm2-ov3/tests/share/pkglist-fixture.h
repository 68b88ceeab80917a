// The file share booted with an owner whose RPC context reaches the
// scripted peer for "package" and "dlstatus", beside the package server.
// Clock 1, which the access balancers read, is the test's.
#ifndef OV3_TESTS_PKGLIST_FIXTURE_H
#define OV3_TESTS_PKGLIST_FIXTURE_H

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "kzm-time.h"
#include "ov3-client.h"
#include "pkglist.h"
#include "serv.h"
#include "served-fixture.h"
#include "servurl.h"
#include "test-peer.h"
#include "time/time-boot.h"
#include "wtrp.h"

namespace ov3test {

inline std::atomic<uint64_t> g_balancer_now{1772448300000ull};
inline uint64_t balancer_clock() { return g_balancer_now.load(); }

// One "item" of a package.list answer; an empty url leaves url@ out.
struct ListedPackage {
  std::string name;
  std::string url;
  int32_t size = 0;
  std::string sum;
  std::string sumtype = "md5";
  std::string pkgtype = "auto";
};

class PackageListFixture : public ServedShareTest {
 protected:
  void SetUp() override {
    ServedShareTest::SetUp();
    g_balancer_now = 1772448300000ull;
    kzm_time_set_clock_func(1, balancer_clock);
    // The download thread's fixed pauses would make up most of the tests' time.
    pkglist_download_set_pauses(20, 20);
    ov3_option_set(OV3_OPT_SERVICE, 1);
    wtrp_module_boot(nullptr);
    peer_ = std::make_unique<TestPeer>();
    wtrp_init("127.0.0.1", 0, 0, 0, 0, "TESTTAG1", 0, 5704, 1);
    servurl_boot(peer_->Url("/service/services/services/").c_str(), 8);
    ASSERT_EQ(ov3serv_package_add(), 0);
    owner_record_.wtrp = wtrp_new(4096, "ascii", "0123456789ABCDEF", "QKS:J:A:A:2024010100", nullptr, 0, 0);
    ASSERT_NE(owner_record_.wtrp, nullptr);
    owner_ = &owner_record_;
  }
  void TearDown() override {
    if (booted_) Finish();
    wtrp_dispose(owner_record_.wtrp);
    peer_.reset();
    servurl_finish();
    wtrp_finish();
    wtrp_module_finish();
    kzm_time_set_clock_func(1, nullptr);
    pkglist_download_set_pauses(0, 0);
    ov3_option_set(OV3_OPT_LTE, 0);
    ov3_option_set(OV3_OPT_SERVICE, 0);
    ServedShareTest::TearDown();
  }

  // The service's URLs for the package list and the reports.
  void Route() {
    servurl_reset_back();
    ASSERT_EQ(servurl_set("package", peer_->Url("/svc/").c_str()), 1);
    ASSERT_EQ(servurl_set("dlstatus", peer_->Url("/svc/").c_str()), 1);
    servurl_swap();
  }

  static std::string ListDocument(const std::vector<ListedPackage> &packages, const std::string &secondary) {
    std::string items;
    for (const ListedPackage &p : packages) {
      items += "<item";
      if (!p.url.empty()) items += " url=\"" + p.url + "\"";
      items += " name=\"" + p.name + "\" desc=\"about " + p.name + "\" size=\"" + std::to_string(p.size) +
               "\" pkgtype=\"" + p.pkgtype + "\" sumtype=\"" + p.sumtype + "\" sum=\"" + p.sum +
               "\" from=\"Sun, 06 Nov 1994 08:49:37 GMT\" till=\"never\"/>";
    }
    return "<response><package status=\"0\" secondary=\"" + secondary + "\">" + items + "</package></response>";
  }
  void ScriptList(const std::vector<ListedPackage> &packages, const std::string &secondary = "") {
    peer_->Script("package.list", {.document = ListDocument(packages, secondary)});
  }
  // A package of the served folder, listed with its true size and sum.
  ListedPackage Served(const std::string &name, const std::string &path, const std::string &content) {
    Serve(path, content);
    return {name, server_.Url(path), (int32_t)content.size(), Md5Hex(content)};
  }

  size_t Calls(const std::string &call) {
    size_t n = 0;
    for (const PeerRequest &r : peer_->Requests()) n += r.call == call;
    return n;
  }
  std::vector<std::string> Documents(const std::string &call) {
    std::vector<std::string> documents;
    for (const PeerRequest &r : peer_->Requests())
      if (r.call == call) documents.push_back(r.document);
    return documents;
  }
  // Waits for the list of the given generation on the cabinet's machine.
  bool WaitGeneration(int32_t generation) {
    return WaitUntil([&] { return ov3_pkglist_get_generation(0) >= generation; });
  }
  // Boots with this list answered and waits for it.
  void BootWithList(const std::vector<ListedPackage> &packages, const std::string &extra = "",
                    const std::string &secondary = "") {
    ScriptList(packages, secondary);
    Route();
    BootShare(extra);
    ASSERT_TRUE(WaitGeneration(1));
  }
  // A forced refresh that the list thread answers with a new list.
  void Refresh(const std::vector<ListedPackage> &packages) {
    ScriptList(packages);
    int32_t generation = ov3_pkglist_get_generation(0);
    share_clock_advance(g_share.min_force);
    ov3_pkglist_get_generation(1);
    ASSERT_TRUE(WaitGeneration(generation + 1));
  }
  // The names of the current list, in order.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    int32_t list = ov3_pkglist_open();
    if (!list) return names;
    char name[32];
    while (ov3_pkglist_next(list) == 1)
      if (ov3_pkglist_read(list, PKGLIST_INFO_NAME, name, sizeof name) > 0) names.push_back(name);
    ov3_pkglist_close(list);
    return names;
  }
  static void AdvanceBalancers(uint64_t seconds) { g_balancer_now += seconds * 1000; }

  std::unique_ptr<TestPeer> peer_;
  ov3_client owner_record_{};
};

}  // namespace ov3test

#endif
