// The pass's share URL as the online service configures it.
#include "network-entry.h"
#include "ov3-control.h"

namespace {

char g_share_url[kOvPassShareUrlSize];

}  // namespace

const char *GetOvPassShareUrl() {
  if (ov3_query(4, "share/url/ovpass", g_share_url, kOvPassShareUrlSize) < 0) g_share_url[0] = '\0';
  g_share_url[kOvPassShareUrlSize - 1] = '\0';
  return g_share_url;
}
