// The credit library names its conditions; a name this table does not know
// is told apart by the online service's own status.
#include <cstring>

#include "kzm-log.h"
#include "ov3-control.h"
#include "ui-error-status.h"

namespace {

struct NamedStatus {
  const char *name;
  int32_t status;
};

const NamedStatus kNamedStatuses[] = {
    {"PCONFIRM", kStatusBlank}, {"COMRT", 7},     {"COMSERV", 8},   {"NETFACIL", 15},
    {"COMPCBT", 9},             {"UREGSERV", 10}, {"UREGPCBT", 11}, {"SERVEND", 12},
    {"NETMSG", 13},             {"NETPOSEV", 14}, {"COMSSL", 17},   {"NETOTHER", 17},
    {"REVPCBT", 18},            {"CONTPCBT", 19}, {"COMAPS", 20},   {"CONTACT", 21},
    {"PTSUPPLY", 22},           {"PCBEQEUE", 23}, {"APSMAINT", 24},
};

constexpr uint32_t kServiceStatusQuery = 16;
constexpr int32_t kServiceEndedCode = 2012;

// Answers for names the table lacks. A failed query gives the general network status; so does any
// second word other than 2012, which gives the blank status as PCONFIRM does.
int32_t StatusFromService() {
  int32_t words[3] = {};
  if (ov3_query(kServiceStatusQuery, nullptr, words, (int32_t)sizeof words) < 0) {
    log_misc("APP", "%d,%d", 0, 0);
    return kStatusOtherNetwork;
  }
  log_misc("APP", "%d,%d", (int)words[1], (int)words[2]);
  return words[1] == kServiceEndedCode ? kStatusBlank : kStatusOtherNetwork;
}

}  // namespace

int32_t StatusFromName(const char *name) {
  if (name) {
    // The match is exact and case-sensitive. The service is queried only when no entry fits or the
    // name is null.
    for (const NamedStatus &entry : kNamedStatuses)
      if (std::strcmp(entry.name, name) == 0) return entry.status;
  }
  return StatusFromService();
}

bool CErrorStatus::SetStatusByName(const char *name, int32_t number) {
  // The name is resolved before SetStatus compares, so an unknown name queries the service on
  // every call, even while its status is already shown.
  return SetStatus(StatusFromName(name), number);
}
