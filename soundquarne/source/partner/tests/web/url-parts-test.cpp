// How the executor splits URLs and picks its port.
#include <gtest/gtest.h>

#include "web/url-parts.h"

namespace {

TEST(WebUrlParts, Table) {
  struct Case {
    const char *url;
    bool valid;
    const char *scheme, *user, *password, *host, *port_text, *path;
    bool secure;
    bool port_ok;
    uint16_t port;
  } cases[] = {
      {"https://example.test/api", true, "https", "", "", "example.test", "", "/api", true, true, 443},
      {"http://example.test", true, "http", "", "", "example.test", "", "/", false, true, 80},
      {"https://example.test:8443/a/b?x=1&y=2", true, "https", "", "", "example.test", "8443", "/a/b?x=1&y=2",
       true, true, 8443},
      {"HTTPS://example.test/", true, "HTTPS", "", "", "example.test", "", "/", false, true, 80},
      {"ftp://example.test/", true, "ftp", "", "", "example.test", "", "/", false, true, 80},
      {"https://user:secret@example.test/", true, "https", "user", "secret", "example.test", "", "/", true, true,
       443},
      {"https://user@example.test:1/", true, "https", "user", "", "example.test", "1", "/", true, true, 1},
      {"example.test/api", false, "", "", "", "", "", "", false, true, 80},
      {"https://example.test:8a/", true, "https", "", "", "example.test", "8a", "/", true, false, 443},
      {"https://example.test:/", true, "https", "", "", "example.test", "", "/", true, true, 443},
      {"https://example.test:70000/", true, "https", "", "", "example.test", "70000", "/", true, true, 4464},
      {"https://example.test:-1/", true, "https", "", "", "example.test", "-1", "/", true, true, 65535},
      {"https://example.test:99999999999/", true, "https", "", "", "example.test", "99999999999", "/", true, true,
       443},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.url);
    UrlParts parts = UrlParts_Split(c.url);
    EXPECT_EQ(parts.valid, c.valid);
    EXPECT_EQ(parts.scheme, c.scheme);
    EXPECT_EQ(parts.user, c.user);
    EXPECT_EQ(parts.password, c.password);
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.port, c.port_text);
    EXPECT_EQ(parts.path, c.path);
    EXPECT_EQ(parts.scheme == "https", c.secure);
    uint16_t port = 0;
    EXPECT_EQ(UrlParts_Port(parts, c.secure, &port), c.port_ok);
    if (c.port_ok) {
      EXPECT_EQ(port, c.port);
    }
  }
}

}  // namespace
