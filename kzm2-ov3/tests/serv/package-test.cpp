// Package bodies against the scripted peer: the list's items, their
// required fields and the array's capacity.
#include <gtest/gtest.h>

#include "kzm-std-number.h"
#include "serv.h"
#include "wtrp/transport-fixture.h"

namespace ov3test {
namespace {

class PackageBodyTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    StartLayer();
    ASSERT_EQ(ov3serv_package_add(), 0);
    Route("package", peer_->Url("/svc/"));
    ctx_ = Context();
  }
  void TearDown() override {
    ov3serv_package_items_release(items_, list_.count);
    TransportTest::TearDown();
  }
  // Lists with the peer answering these items; the call's status.
  int16_t List(const std::string &items, int32_t capacity, const char *model = "QKS") {
    peer_->Script("package.list",
                  {.document = "<response><package status=\"0\" secondary=\"mirror-b\">" + items +
                               "</package></response>"});
    ov3serv_package_list_args args = {model, "full", items_, capacity};
    wtrp_status st{};
    EXPECT_EQ(wtrp_apply_wait(ctx_, "package.list", nullptr, &list_, &st, &args), 0);
    return st.status;
  }
  static std::string Item(const std::string &name, const std::string &extra = "",
                          const std::string &sum = " sum=\"0123abcd\"") {
    return "<item url=\"http://127.0.0.1/pkg/" + name + "\" name=\"" + name +
           "\" desc=\"d\" size=\"1024\" pkgtype=\"full\" sumtype=\"md5\"" + sum +
           " from=\"Sun, 06 Nov 1994 08:49:37 GMT\" till=\"never\"" + extra + "/>";
  }
  wtrp_context *ctx_ = nullptr;
  ov3serv_package_item items_[4];
  ov3serv_package_list list_{};
};

TEST_F(PackageBodyTest, ListFillsEntriesWithTheirFields) {
  ASSERT_EQ(List(Item("a") + Item("b"), 4), 0);
  ASSERT_EQ(list_.count, 2);
  EXPECT_STREQ(items_[0].name, "a");
  EXPECT_STREQ(items_[1].name, "b");
  EXPECT_EQ(items_[0].size, 1024);
  EXPECT_STREQ(items_[0].sum, "0123abcd");
  EXPECT_STREQ(items_[0].secondary, "mirror-b");
  uint32_t from = 0;
  ASSERT_TRUE(std_parse_date(&from, "Sun, 06 Nov 1994 08:49:37 GMT"));
  EXPECT_EQ(items_[0].from, from);
  EXPECT_EQ(items_[0].till, 0u);  // not a date
  ASSERT_NE(items_[0].url, nullptr);
  const char *path = nullptr;
  ASSERT_TRUE(url_get(items_[0].url, URL_GET_PATH, &path));
  EXPECT_STREQ(path, "/pkg/a");
  std::string doc = peer_->Requests().back().document;
  EXPECT_NE(doc.find("pkgtype=\"full\""), std::string::npos) << doc;
  EXPECT_NE(doc.find("model=\"QKS\" pkgtype"), std::string::npos) << doc;
}

TEST_F(PackageBodyTest, ItemsBeyondTheCapacityAreIgnored) {
  ASSERT_EQ(List(Item("a") + Item("b") + Item("c"), 2, nullptr), 0);
  EXPECT_EQ(list_.count, 2);
  EXPECT_STREQ(items_[1].name, "b");
  std::string doc = peer_->Requests().back().document;
  EXPECT_EQ(doc.find("list\" model="), std::string::npos) << doc;
  EXPECT_NE(doc.find("<package"), std::string::npos) << doc;
}

struct bad_item_case {
  const char *what;
  std::string item;
  const char *warning;  // null: skipped silently
};

TEST_F(PackageBodyTest, AFailingItemIsNotCountedAndItsEntryReused) {
  const bad_item_case cases[] = {
      {"no sum", Item("x", "", ""), "no sum"},
      {"size not a number", "<item name=\"x\" desc=\"d\" size=\"12k\"/>", "no size"},
      {"no name", "<item desc=\"d\"/>", "no name"},
      {"URL of another scheme", "<item url=\"ftp://127.0.0.1/x\" name=\"x\"/>", nullptr},
  };
  for (const bad_item_case &c : cases) {
    SCOPED_TRACE(c.what);
    clear_log();
    ov3serv_package_items_release(items_, list_.count);
    ASSERT_EQ(List(Item("a") + c.item + Item("b"), 4), 0);
    ASSERT_EQ(list_.count, 2);
    EXPECT_STREQ(items_[0].name, "a");
    EXPECT_STREQ(items_[1].name, "b");
    if (c.warning) {
      EXPECT_TRUE(has_line(c.warning));
    }
  }
}

TEST_F(PackageBodyTest, IntendSendsTheUrl) {
  ov3serv_package_intend intend = {"QKS", "http://127.0.0.1/pkg/a"}, work;
  wtrp_status st{};
  ASSERT_EQ(wtrp_apply_wait(ctx_, "package.intend", nullptr, &work, &st, &intend), 0);
  EXPECT_EQ(st.status, 0);
  std::string doc = peer_->Requests().back().document;
  EXPECT_NE(doc.find("url=\"http://127.0.0.1/pkg/a\""), std::string::npos) << doc;
}

}  // namespace
}  // namespace ov3test
