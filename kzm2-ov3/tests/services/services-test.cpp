// The services directory against the scripted peer: refresh times by
// "expire@", a bad item keeps the old URL table, modes, forced windows and
// the information items the request carries.
#include <gtest/gtest.h>

#include "services/services-fixture.h"
#include "servurl.h"

namespace ov3test {
namespace {

constexpr uint64_t kSecond = 1000;

class DirectoryTest : public ServicesTest {
 protected:
  // Boots with the directory answering expire and the tracker answering
  // well for three days.
  void BootWith(const ServicesAnswer &directory) {
    ScriptServices(*peer_, directory);
    ScriptTracker(*peer_, {{{"expire", "259200"}}});
    BootServices();
    ASSERT_TRUE(WaitCore(OV3_CORE_RUNNING));
  }
  ServicesAnswer Directory(const std::string &expire, const std::string &mode = "") {
    ServicesAnswer answer = PeerDirectory(*peer_);
    answer.expire = expire;
    answer.mode = mode;
    return answer;
  }
  void Refresh(uint64_t after_ms, uint64_t next_s = 180) {
    ServicesTest::Refresh("services.get", "services", after_ms, next_s);
  }
  static bool TimerShows(const char *name, uint64_t due_ms) {
    return WaitFor([&] { return has_line(TimerText(name, due_ms)); });
  }
};

TEST_F(DirectoryTest, RefreshComesAtHalfTheExpiryAndAtLeastAfter180Seconds) {
  BootWith(Directory(""));  // no "expire@": three days
  EXPECT_TRUE(TimerShows("services", Now() + 129600 * kSecond)) << "36 hours";
  struct Case {
    const char *expire;
    uint64_t refresh_s;
  } cases[] = {{"600", 300}, {"300", 180}, {"1000", 500}, {"", 129600}};
  uint64_t wait = 129600 * kSecond;
  for (const Case &c : cases) {
    ScriptServices(*peer_, Directory(c.expire));
    Refresh(wait, c.refresh_s);
    wait = c.refresh_s * kSecond;
  }
  EXPECT_EQ(Dumped("/ov3/services/stm/ustate"), 3);
}

TEST_F(DirectoryTest, AnswerWithABadLastItemKeepsTheOldTable) {
  BootWith(Directory("300"));
  ServicesAnswer bad = Directory("300");
  bad.items.emplace_back("ovcoin", peer_->Url("/fac/"));
  bad.items.emplace_back("message", "");
  ScriptServices(*peer_, bad);
  Refresh(180 * kSecond);  // retried, still running
  EXPECT_TRUE(has_line("services: no url attr."));
  EXPECT_EQ(servurl_lookup("ovcoin", nullptr), 0);
  EXPECT_EQ(servurl_lookup("pcbtracker", nullptr), 1);
  EXPECT_EQ(Dumped("/ov3/services/stm/ustate"), 3);
  // Items without a name, or with an empty URL, fail alike; none at all
  // only logs.
  struct Case {
    std::pair<std::string, std::string> item;
    const char *line;
  } cases[] = {{{"", "http://127.0.0.1/"}, "services: no name attr."}};
  for (const Case &c : cases) {
    ServicesAnswer answer = Directory("300");
    answer.items.push_back(c.item);
    ScriptServices(*peer_, answer);
    Refresh(180 * kSecond);
    EXPECT_TRUE(WaitFor([&] { return has_line(c.line); })) << c.line;
  }
  ServicesAnswer empty = Directory("300");
  empty.items.clear();
  ScriptServices(*peer_, empty);
  Refresh(180 * kSecond);
  EXPECT_TRUE(WaitFor([] { return has_line("services: no url."); }));
  EXPECT_TRUE(WaitFor([] { return servurl_lookup("pcbtracker", nullptr) == 0; })) << "an empty table is a whole answer";
}

TEST_F(DirectoryTest, UnreadableProductDomainRefusesTheWholeAnswer) {
  ServicesAnswer first = Directory("300", "test");
  first.product_domain = 5;
  BootWith(first);
  ServicesAnswer bad = Directory("300", "factory");
  bad.items.emplace_back("ovcoin", peer_->Url("/fac/"));
  bad.product_domain = 6;
  std::string document = ServicesDocument(bad);
  const std::string domain = "<product_domain __type=\"u8\">6</product_domain>";
  ASSERT_NE(document.find(domain), std::string::npos);
  document.replace(document.find(domain), domain.size(), "<product_domain __type=\"str\">six</product_domain>");
  PeerReply reply;
  reply.document = document;
  peer_->Script("services.get", reply);
  Refresh(180 * kSecond);
  EXPECT_TRUE(has_line("property_psmap_import() failed"));
  EXPECT_EQ(servurl_lookup("ovcoin", nullptr), 0) << "the URL table was switched";
  EXPECT_EQ(servurl_lookup("pcbtracker", nullptr), 1);
  uint8_t mode = 99, product_domain = 99;
  EXPECT_EQ(ov3_query(11, nullptr, &mode, 1), 1);
  EXPECT_EQ(ov3_query(12, nullptr, &product_domain, 1), 1);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(product_domain, 5);
  EXPECT_EQ(Dumped("/ov3/services/stm/ustate"), 3);
}

TEST_F(DirectoryTest, ModeNamesAndTheProductDomain) {
  BootWith(Directory("300", "operation"));
  struct Case {
    const char *mode;
    int domain;
    uint8_t want_mode, want_domain;
  } cases[] = {{"debug", 3, 2, 3}, {"DEBUG", -1, 4, 0}, {"factory", 9, 1, 9}, {"test", 0, 3, 0}, {"", 1, 0, 1}};
  for (const Case &c : cases) {
    ServicesAnswer answer = Directory("300", c.mode);
    answer.product_domain = c.domain;
    ScriptServices(*peer_, answer);
    Refresh(180 * kSecond);
    uint8_t mode = 99, domain = 99;
    EXPECT_TRUE(WaitFor([&] {
      return ov3_query(11, nullptr, &mode, 1) == 1 && ov3_query(12, nullptr, &domain, 1) == 1 &&
             mode == c.want_mode && domain == c.want_domain;
    })) << c.mode << " gave " << (int)mode << "/" << (int)domain;
  }
  uint8_t two[2];
  EXPECT_EQ(ov3_query(11, nullptr, two, 2), -1);
  EXPECT_TRUE(has_line("bad query size(2)"));
  EXPECT_EQ(ov3_services_query(13, nullptr, two, 1), -1);
  EXPECT_TRUE(has_line("ov3_services_query: unknown cmd 13."));
}

TEST_F(DirectoryTest, ForcedWindowsAreScheduledInsideOrSkipped) {
  BootWith(Directory(""));
  uint32_t now = (uint32_t)(Now() / 1000);
  // Later than 60 s after the last success: a target inside the window.
  ov3_services_set_force(3600, 7200, 5);
  uint32_t span = 1800, target = now + 3600 + now % span;
  ASSERT_TRUE(WaitFor([&] {
    return has_line("send_services_get_force: remaining is " + std::to_string(target - now) + " seconds.");
  }));
  EXPECT_TRUE(TimerShows("services", (uint64_t)target * 1000));
  EXPECT_EQ(Dumped("/ov3/services/force_code"), 5);
  EXPECT_EQ(DumpedTime("/ov3/services/expire"), target + span);
  // The same code again changes nothing; a window opening within 60 s of
  // the last success is skipped.
  clear_log();
  ov3_services_set_force(10, 20, 5);
  ov3_services_set_force(30, 600, 6);
  ASSERT_TRUE(WaitFor([] { return has_line("send_services_get_force: skipped."); }));
  EXPECT_EQ(count_of("send_services_get_force:"), 1u);
  // A window that has begun asks at once; one that ends before it
  // starts has length 0, so its span is 900 s.
  Advance(600 * kSecond);
  ov3_services_set_force(0, 100, 7);
  ASSERT_TRUE(WaitCalls("services.get", 2));
  EXPECT_TRUE(has_line("send_services_get_force: remaining is 0 seconds."));
  ov3_services_set_force(5000, 4000, 8);
  now = (uint32_t)(Now() / 1000);
  target = now + 5000 + now % 900;
  EXPECT_TRUE(WaitFor([&] {
    return has_line("send_services_get_force: remaining is " + std::to_string(target - now) + " seconds.");
  }));
}

TEST_F(DirectoryTest, InformationItemsGoWithTheRequest) {
  struct Case {
    const char *name, *value;
    bool stored;
    const char *line;
  } cases[] = {
      {"version", "1.02 3", true, nullptr},
      {"shop_id", "a:b/c@d_e", true, nullptr},
      {"bad", "1,2", false, "invalid info value '1,2'"},
      {"bad-name", "1", false, "invalid info name 'bad-name'"},
      {"a_name_longer_than_16", "x", true, "too long name 'a_name_longer_than_16'"},
      {"long", "0123456789012345678901234567890123", true, "too long value '0123456789012345678901234567890123'"},
  };
  BootWith(Directory("300"));
  for (const Case &c : cases) {
    EXPECT_EQ(ov3_services_info_add(c.name, c.value), c.stored) << c.name;
    if (c.line) {
      EXPECT_TRUE(has_line(c.line)) << c.line;
    }
  }
  Refresh(180 * kSecond);
  std::vector<PeerRequest> gets = RequestsOf(*peer_, "services.get");
  const std::string &doc = gets.back().document;
  EXPECT_NE(doc.find("<KZM2 __type=\"str\">2.17.3 "), std::string::npos) << doc;
  EXPECT_NE(doc.find("<version __type=\"str\">1.02 3</version>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<shop_id __type=\"str\">a:b/c@d_e</shop_id>"), std::string::npos) << doc;
  EXPECT_EQ(doc.find("1,2"), std::string::npos) << doc;
  EXPECT_EQ(doc.find("bad-name"), std::string::npos) << doc;
  EXPECT_EQ(doc.find("<services model="), std::string::npos) << doc;
  // A full list refuses the item.
  int added = 0;
  while (ov3_services_info_add("fill", "0123456789012345678901234567890") && added < 100) ++added;
  EXPECT_LT(added, 100);
}

TEST_F(DirectoryTest, RefusedRefreshEndsTheDirectoryAndOthersKeepIt) {
  BootWith(Directory("300"));
  struct Case {
    int status;
    int32_t ustate;
    uint64_t next_s;
  } cases[] = {{128, 3, 180}, {137, 3, 180}, {121, 1, 0}};
  for (const Case &c : cases) {
    ServicesAnswer answer = Directory("300");
    answer.status = c.status;
    ScriptServices(*peer_, answer);
    Refresh(180 * kSecond, c.next_s);
    if (c.ustate == 3) {
      EXPECT_EQ(Dumped("/ov3/services/stm/ustate"), 3) << c.status;
    } else {
      EXPECT_TRUE(WaitCore(OV3_CORE_WAITING)) << c.status;
      EXPECT_EQ(Dumped("/ov3/services/stm/ustatus"), c.status);
    }
  }
}

}  // namespace
}  // namespace ov3test
