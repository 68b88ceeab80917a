// The status names the cabinet's error box knows for this library's
// errors.
#include <cstring>

#include "core/library.h"

namespace wbq {

namespace {

const char *const kStatusNames[] = {"COMRT",    "COMSERV",  "COMPCBT", "UREGSERV", "UREGPCBT",
                                    "SERVEND",  "NETMSG",   "NETPOSEV", "NETFACIL", "PCONFIRM",
                                    "COMSSL",   "NETOTHER", "REVPCBT", "CONTPCBT", "COMAPS",
                                    "CONTACT",  "PTSUPPLY", "PCBEQEUE", "APSMAINT"};

}  // namespace

bool is_status_name(const char *name) {
  for (const char *known : kStatusNames) {
    if (std::strcmp(known, name) == 0) return true;
  }
  return false;
}

}  // namespace wbq
