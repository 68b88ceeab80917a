#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kzm-net-resolve.h"
#include "kzm-param.h"
#include "kzm-time.h"
#include "kzm-url.h"
#include "net/net-resolve-fixture.h"
#include "time/time-boot.h"

namespace {

std::string text_of(const char *s) { return s ? s : "<none>"; }

class UrlTest : public ResolveFixture {
 protected:
  void SetUp() override {
    ResolveFixture::SetUp();
    ASSERT_EQ(addrinfo_cache_init(8, 5400, 0), 0);
    Name("h", "10.0.0.5");
  }

  void TearDown() override {
    kzm_time_set_clock_func(0, nullptr);
    ResolveFixture::TearDown();
  }

  static std::string Scheme(url_object *u) {
    const char *s = nullptr;
    EXPECT_TRUE(url_get(u, URL_GET_SCHEME_NAME, &s));
    return text_of(s);
  }
  static std::string Host(url_object *u) {
    const char *s = nullptr;
    EXPECT_TRUE(url_get(u, URL_GET_HOST, &s));
    return text_of(s);
  }
  static std::string Path(url_object *u) {
    const char *s = nullptr;
    EXPECT_TRUE(url_get(u, URL_GET_PATH, &s));
    return text_of(s);
  }
  static uint16_t Port(url_object *u) {
    uint16_t port = 0xEEEE;
    EXPECT_TRUE(url_get(u, URL_GET_PORT, &port));
    return port;
  }
  static uint32_t SchemeNumber(url_object *u) {
    uint32_t scheme = 99;
    EXPECT_TRUE(url_get(u, URL_GET_SCHEME, &scheme));
    return scheme;
  }

};

struct ParseCase {
  const char *text;
  uint32_t flags;
  const char *scheme;  // null: refused
  uint32_t number;
  const char *host;
  uint16_t port;
  const char *path;
};

TEST_F(UrlTest, ParsesAcceptedUrls) {
  const ParseCase cases[] = {
      {"http://h/path", 0x61, "http", 2, "h", 80, "/path"},
      {"https://h", 0x60, "https", 3, "h", 443, "/"},
      {"//h:8080/x", 0x60, "http", 2, "h", 8080, "/x"},
      {"//h.example-1.org", 0x60, "http", 2, "h.example-1.org", 80, "/"},
      {"http://h/a b", 0, "http", 2, "h", 80, "/a"},
      {"http://h/a%20b/c-d_e.f~g+h", 0, "http", 2, "h", 80, "/a%20b/c-d_e.f~g+h"},
      {"http://h/p?x=1&y=two", 0, "http", 2, "h", 80, "/p?x=1&y=two"},
      {"http://h/\xC3\xA9t\xC3\xA9", 0, "http", 2, "h", 80, "/"},
      {"http://h:65535/x", 0, "http", 2, "h", 65535, "/x"},
      {"http://h:00080/x", 0, "http", 2, "h", 80, "/x"},
      {"http://h:0/x", 0, "http", 2, "h", 80, "/x"},
      {"https://h:8443", 0x60, "https", 3, "h", 8443, "/"},
      {"http://192.168.0.1:8080/a", 0x61, "http", 2, "192.168.0.1", 8080, "/a"},
      {"HTTP://h/", 0, "HTTP", 0, "h", 0, "/"},
      {"HTTP://h/", 0x60, nullptr, 0, nullptr, 0, nullptr},
      {"ftp-2://files/x", 0, "ftp-2", 0, "files", 0, "/x"},
      {"ftp://files/x", 0x70, nullptr, 0, nullptr, 0, nullptr},
      {"file:///data/x", 0xF0, "file", 1, "localhost", 0, "/data/x"},
      {"file://box/data/x", 0xF0, "file", 1, "box", 0, "/data/x"},
      {"file://", 0xF0, nullptr, 0, nullptr, 0, nullptr},
      {"file://", 0, "file", 1, "localhost", 0, "<none>"},
      {"fscache://h/x", 0xF0, nullptr, 0, nullptr, 0, nullptr},
      {"fscache://h:1/x", 0xF0, "fscache", 4, "h", 1, "/x"},
      {"fscache://h:1", 0xF0, nullptr, 0, nullptr, 0, nullptr},
      {"fscache://h/x", 0, "fscache", 4, "h", 0, "/x"},
      {"http://", 0, "http", 2, "<none>", 80, "/"},
      {"http://", 0x60, nullptr, 0, nullptr, 0, nullptr},
      {"http:///x", 0x01, nullptr, 0, nullptr, 0, nullptr},
      {"//h", 0, "<none>", 0, "h", 0, "<none>"},
      {"/x", 0, "<none>", 0, "<none>", 0, "/x"},
      {"/x", 0x60, nullptr, 0, nullptr, 0, nullptr},
      {"https://h/x", 0x20, nullptr, 0, nullptr, 0, nullptr},
      {"http://h/x", 0x40, nullptr, 0, nullptr, 0, nullptr},
      // Without a scheme the URL counts as http, which 0x40 alone refuses.
      {"//h/x", 0x40, nullptr, 0, nullptr, 0, nullptr},
  };
  for (const ParseCase &c : cases) {
    url_object *u = url_parse(c.text, c.flags);
    if (!c.scheme) {
      EXPECT_EQ(u, nullptr) << c.text << " flags " << c.flags;
      url_release(u);
      continue;
    }
    ASSERT_NE(u, nullptr) << c.text << " flags " << c.flags;
    EXPECT_EQ(Scheme(u), c.scheme) << c.text;
    EXPECT_EQ(SchemeNumber(u), c.number) << c.text;
    EXPECT_EQ(Host(u), c.host) << c.text;
    EXPECT_EQ(Port(u), c.port) << c.text;
    EXPECT_EQ(Path(u), c.path) << c.text;
    url_release(u);
  }
  EXPECT_FALSE(Logged("invalid "));
}

TEST_F(UrlTest, MalformedUrlsNameTheFailingStep) {
  const struct {
    const char *text;
    const char *step;
  } cases[] = {
      {"h/x", "protocol"},
      {"h.example-1.org", "protocol"},
      {"http:/h/x", "protocol"},
      {"http//h/x", "protocol"},
      {"localhost:80/x", "protocol"},
      {"192.168.0.1/x", "protocol"},
      {"user@host/x", "protocol"},
      {"http://h:65536/x", "port"},
      {"http://h:123456/x", "port"},
      {"http://h:/x", "port"},
      {"http://h:99999", "port"},
      {"http://user:pw@host/", "port"},
      {"http://user@host/x", "path"},
      {"http://h?x=1", "path"},
      {"http://h#frag", "path"},
      {"http://[::1]/", "path"},
      {"http://h\\x", "path"},
  };
  for (const auto &c : cases) {
    ClearLog();
    EXPECT_EQ(url_parse(c.text, 0), nullptr) << c.text;
    std::string line = std::string("invalid ") + c.step + ". url='" + c.text + "'";
    EXPECT_TRUE(Logged(line)) << line;
  }
  EXPECT_EQ(url_parse("", 0), nullptr);
  EXPECT_EQ(url_parse(nullptr, 0), nullptr);
}

TEST_F(UrlTest, ResolveFlagResolvesHostOnce) {
  names_.forward_calls = 0;
  url_object *u = url_parse("http://h/path", 0x61);
  ASSERT_NE(u, nullptr);
  uint32_t address = 0;
  ASSERT_TRUE(url_get(u, URL_GET_ADDRESS, &address));
  EXPECT_EQ(address, ip("10.0.0.5"));
  EXPECT_EQ(names_.forward_calls, 1);
  url_release(u);

  u = url_parse("http://10.1.2.3/", 0x61);
  ASSERT_NE(u, nullptr);
  ASSERT_TRUE(url_get(u, URL_GET_ADDRESS, &address));
  EXPECT_EQ(address, ip("10.1.2.3"));
  EXPECT_EQ(names_.forward_calls, 1);
  url_release(u);

  EXPECT_EQ(url_parse("http://nohost/", 0x61), nullptr);
  EXPECT_TRUE(Logged("unresolve 'nohost'"));
  EXPECT_FALSE(Logged("invalid "));
}

uint64_t g_clock_ms = 0;
uint64_t fake_clock() { return g_clock_ms; }

TEST_F(UrlTest, AddressIsRefreshedAfter180Seconds) {
  ASSERT_EQ(addrinfo_cache_init(0, 5400, 0), 0);  // every lookup reaches the names
  g_clock_ms = 1000000;
  kzm_time_set_clock_func(0, fake_clock);
  url_object *u = url_parse("http://h/", 0x61);
  ASSERT_NE(u, nullptr);
  Name("h", "10.0.0.6");
  uint32_t address = 0;
  g_clock_ms += 180 * 1000;
  ASSERT_TRUE(url_get(u, URL_GET_ADDRESS, &address));
  EXPECT_EQ(address, ip("10.0.0.5"));
  g_clock_ms += 1000;
  ASSERT_TRUE(url_get(u, URL_GET_ADDRESS, &address));
  EXPECT_EQ(address, ip("10.0.0.6"));
  Unname("h");
  g_clock_ms += 181 * 1000;
  ASSERT_TRUE(url_get(u, URL_GET_ADDRESS, &address));
  EXPECT_EQ(address, 0u);
  EXPECT_TRUE(Logged("unresolve 'h'"));
  url_release(u);

  // Not resolved at parse: the first query resolves; no host gives 0.
  Name("h", "10.0.0.7");
  u = url_parse("http://h/", 0);
  ASSERT_TRUE(url_get(u, URL_GET_ADDRESS, &address));
  EXPECT_EQ(address, ip("10.0.0.7"));
  url_release(u);
  u = url_parse("/x", 0);
  address = 5;
  ASSERT_TRUE(url_get(u, URL_GET_ADDRESS, &address));
  EXPECT_EQ(address, 0u);
  url_release(u);
}

TEST_F(UrlTest, GetRefusesMissingObjectTypeOrOutput) {
  url_object *u = url_parse("http://h/x", 0);
  ASSERT_NE(u, nullptr);
  const char *text = nullptr;
  EXPECT_FALSE(url_get(nullptr, URL_GET_HOST, &text));
  EXPECT_FALSE(url_get(u, 10));
  EXPECT_TRUE(Logged("invalid type a"));
  for (uint32_t type : {1u, 2u, 3u, 4u, 5u, 6u, 8u, 9u})
    EXPECT_FALSE(url_get(u, type, nullptr)) << type;
  url_release(u);
  url_release(nullptr);
}

TEST_F(UrlTest, DumpLogsTheParts) {
  url_object *u = url_parse("http://h:81/p?q=1", 0x61);
  ASSERT_NE(u, nullptr);
  EXPECT_TRUE(url_get(u, URL_GET_DUMP, nullptr));
  EXPECT_TRUE(Logged("proto='http', host='h(10.0.0.5)', port=81, path='/p?q=1'"));
  EXPECT_TRUE(url_get(u, URL_GET_DUMP, "rpc"));
  EXPECT_TRUE(Logged("rpc"));
  url_release(u);
}

struct Query {
  int32_t x = -1;
  std::string y;
  std::string unknown;
};

uint8_t set_x(void *target, uint32_t, int32_t value, const param_key *) {
  static_cast<Query *>(target)->x = value;
  return 1;
}
uint8_t set_y(void *target, uint32_t, const char *value, const param_key *) {
  static_cast<Query *>(target)->y = value;
  return 1;
}
uint8_t take_unknown(void *target, const char *key, const char *value) {
  static_cast<Query *>(target)->unknown += std::string(key) + "=" + (value ? value : "") + ";";
  return 1;
}

TEST_F(UrlTest, QueryParametersGoThroughTheTable) {
  const param_key table[] = {{"x", (param_handler)set_x, PARAM_TYPE_S32, 0},
                             {"y", (param_handler)set_y, PARAM_TYPE_TEXT, 0},
                             {nullptr, nullptr, 0, 0}};
  const struct {
    const char *url;
    bool result;
    int32_t x;
    const char *y;
    const char *unknown;
  } cases[] = {
      {"http://h/p?x=12&y=two&z=3", true, 12, "two", "z=3;"},
      {"http://h/p?y=a/b?c", true, -1, "a/b?c", ""},
      {"http://h/p?z=1", true, -1, "", "z=1;"},
      {"http://h/p", false, -1, "", ""},
      {"http://h/p?", false, -1, "", ""},
      {"http://h/p?=1", false, -1, "", ""},
  };
  for (const auto &c : cases) {
    url_object *u = url_parse(c.url, 0);
    ASSERT_NE(u, nullptr) << c.url;
    Query q;
    EXPECT_EQ(url_get(u, URL_GET_QUERY, table, &q, take_unknown) != 0, c.result) << c.url;
    EXPECT_EQ(q.x, c.x) << c.url;
    EXPECT_EQ(q.y, c.y) << c.url;
    EXPECT_EQ(q.unknown, c.unknown) << c.url;
    url_release(u);
  }
  // Values longer than 128 characters are refused.
  std::string url = "http://h/p?y=" + std::string(200, 'v');
  url_object *u = url_parse(url.c_str(), 0);
  Query q;
  EXPECT_FALSE(url_get(u, URL_GET_QUERY, table, &q, take_unknown));
  url_release(u);
}

TEST_F(UrlTest, ReferencesFreeTheObjectOnce) {
  url_object *u = url_parse("http://h/x", 0);
  ASSERT_NE(u, nullptr);
  url_object *same = nullptr;
  ASSERT_TRUE(url_get(u, URL_GET_REFER, &same));
  EXPECT_EQ(same, u);
  url_release(u);
  EXPECT_EQ(Host(same), "h");
  url_release(same);
}

TEST_F(UrlTest, CopyIsIndependent) {
  url_object *u = url_parse("ftp-x://h:21/a/b?c=d", 0x01);
  ASSERT_NE(u, nullptr);
  url_object *copy = nullptr;
  ASSERT_TRUE(url_get(u, URL_GET_COPY, &copy));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, u);
  url_release(u);
  EXPECT_EQ(Scheme(copy), "ftp-x");
  EXPECT_EQ(Host(copy), "h");
  EXPECT_EQ(Port(copy), 21);
  EXPECT_EQ(Path(copy), "/a/b?c=d");
  uint32_t address = 0;
  ASSERT_TRUE(url_get(copy, URL_GET_ADDRESS, &address));
  EXPECT_EQ(address, ip("10.0.0.5"));
  url_object *again = nullptr;
  ASSERT_TRUE(url_get(copy, URL_GET_REFER, &again));
  url_release(again);
  url_release(copy);
}

TEST_F(UrlTest, CompareOrdersSchemeHostPath) {
  auto cmp = [](const char *a, const char *b) {
    url_object *x = a ? url_parse(a, 0) : nullptr;
    url_object *y = b ? url_parse(b, 0) : nullptr;
    int32_t r = url_compare(x, y);
    url_release(x);
    url_release(y);
    return r;
  };
  EXPECT_EQ(cmp(nullptr, nullptr), 0);
  EXPECT_LT(cmp(nullptr, "http://h/"), 0);
  EXPECT_GT(cmp("http://h/", nullptr), 0);
  EXPECT_EQ(cmp("http://h/x", "http://h:8080/x"), 0);  // ports are not compared
  EXPECT_EQ(cmp("http://h/x", "http://h/x"), 0);
  EXPECT_LT(cmp("http://h/x", "https://h/x"), 0);
  EXPECT_GT(cmp("fscache://h/x", "file://h/x"), 0);
  EXPECT_LT(cmp("abc://h/x", "abd://h/x"), 0);
  EXPECT_LT(cmp("//h/x", "abc://h/x"), 0);  // no scheme name sorts first
  EXPECT_LT(cmp("http://a/x", "http://b/x"), 0);
  EXPECT_GT(cmp("http://h/y", "http://h/x"), 0);
  EXPECT_LT(cmp("//h", "//h/x"), 0);
}

TEST_F(UrlTest, LongTextsStayWithinTheObject) {
  // Every length around the 64-byte steps of the block.
  for (size_t n = 0; n < 300; ++n) {
    std::string path = "/" + std::string(n, 'p');
    for (const std::string &text : {"http://h" + path, "file://" + path, "//" + std::string(n + 1, 'h'),
                                    "x" + std::string(n, 's') + "://h" + path}) {
      url_object *u = url_parse(text.c_str(), 0);
      ASSERT_NE(u, nullptr) << text;
      url_object *copy = nullptr;
      ASSERT_TRUE(url_get(u, URL_GET_COPY, &copy));
      EXPECT_EQ(url_compare(u, copy), 0);
      url_release(copy);
      url_release(u);
    }
  }
  // Text left unparsed is given back.
  ClearLog();
  std::string tail = "http://h/a " + std::string(300, 'x');
  url_object *cut = url_parse(tail.c_str(), 0);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(Path(cut), "/a");
  EXPECT_TRUE(Logged("realloc "));
  url_release(cut);
  // Parts are kept at 16-bit offsets: a text that cannot fit is refused.
  std::string huge = "http://h/" + std::string(70000, 'p');
  EXPECT_EQ(url_parse(huge.c_str(), 0), nullptr);
  EXPECT_TRUE(Logged("invalid path."));
  std::string big = "http://h/" + std::string(60000, 'p');
  url_object *u = url_parse(big.c_str(), 0);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(Path(u).size(), 60001u);
  url_release(u);
}

}  // namespace
