// Commands of the LAN-test cabinet: find-circle calls, the crafted peer and
// environment values. Each prints its result lines; the caller reads up to
// the "." line.
#include "cabinet-commands.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "kzm-mdigest.h"
#include "ov3-client.h"
#include "ov3-core.h"
#include "serv.h"
#include "servurl.h"
#include "wtrp.h"
#include "kzm-net-ifinfo.h"
#include "kzm-net.h"
#include "kzm-time.h"
#include "ov3-share.h"
#include "share-boot.h"
#include "ov3.h"
#include "test-peer.h"
#include "kzm-property.h"
#include "kzm-std.h"
#include "ov3-find-circle.h"

namespace cabinet {
namespace {

constexpr uint16_t kPort = 5854;

std::string Hex(const uint8_t *p, size_t n) {
  std::string s;
  char two[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", p[i]);
    s += two;
  }
  return s;
}

std::vector<uint8_t> Unhex(const std::string &text) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    out.push_back((uint8_t)std::stoul(text.substr(i, 2), nullptr, 16));
  return out;
}

std::string Ip(uint32_t address) {
  const uint8_t *b = reinterpret_cast<const uint8_t *>(&address);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return text;
}

uint32_t ParseIp(const std::string &text) {
  unsigned a, b, c, d;
  if (std::sscanf(text.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) != 4) return 0;
  uint8_t bytes[4] = {(uint8_t)a, (uint8_t)b, (uint8_t)c, (uint8_t)d};
  uint32_t address;
  std::memcpy(&address, bytes, 4);
  return address;
}

void Create(Session *s, std::istringstream &in) {
  unsigned iface = 0;
  std::string tag, xml;
  in >> iface >> tag;
  std::getline(in, xml);
  std::vector<char> memory(1 << 14);
  property prop = nullptr;
  property_node node = nullptr;
  size_t start = xml.find_first_not_of(' ');
  if (start != std::string::npos) {
    xml = xml.substr(start);
    prop = property_mem_read(xml.data(), (uint32_t)xml.size(),
                             PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, memory.data(),
                             (uint32_t)memory.size());
    node = prop ? property_search(prop, nullptr, "/config") : nullptr;
    if (!node) {
      std::printf("bad config\n");
      if (prop) property_destroy(prop);
      return;
    }
  }
  s->fc = find_circle_create(iface, tag.c_str(), node);
  if (prop) property_destroy(prop);
  std::printf("%s\n", s->fc ? "ok" : "fail");
}

void Nodes(Session *s, std::istringstream &in) {
  std::string pattern;
  in >> pattern;
  find_circle_node_iter *it = find_circle_node_open(s->fc, pattern.empty() ? nullptr : pattern.c_str());
  if (!it) return (void)std::printf("fail\n");
  for (bool on = true; on; on = find_circle_node_next(it) == 1) {
    uint8_t mac[6];
    uint32_t addr = 0;
    char tag[40];
    uint8_t data[464];
    if (find_circle_node_read_mac(it, mac) != 1) break;
    find_circle_node_read_addr(it, &addr);
    find_circle_node_read_tag(it, tag, sizeof tag);
    int32_t n = find_circle_node_read_data(it, data, sizeof data, sizeof data, 0);
    std::printf("node %s %s %s %s\n", Hex(mac, 6).c_str(), Ip(addr).c_str(), tag,
                Hex(data, n > 0 ? (size_t)n : 0).c_str());
  }
  find_circle_node_close(it);
}

void Stat(Session *s) {
  find_circle_stat st;
  find_circle_get_stat(s->fc, &st);
  std::printf("stat sent=%llu recv=%llu syn=%u packets=%u changes=%u overflows=%u retries=%u "
              "dropped=%u foreign=%u malformed=%u mismatch=%u filter=%u order=%u\n",
              (unsigned long long)st.bytes_sent, (unsigned long long)st.bytes_received, st.syn_sent,
              st.packets_received, st.node_changes, st.node_overflows, st.syn_retries,
              st.packets_dropped, st.foreign, st.malformed, st.size_mismatches, st.refused_by_filter,
              st.out_of_order);
}

// ---- Crafted peer: a find-circle header laid out by hand ----

void PeerOpen(Session *s) {
  s->peer = kzm_net_socket(KZM_NET_PROTOCOL_OVUDP);
  const uint8_t on = 1;
  int32_t r = s->peer > 0 ? kzm_net_bind(s->peer, 0, kPort) : s->peer;
  if (r >= 0) r = kzm_net_setsockopt(s->peer, KZM_NET_SO_BROADCAST, &on, 1);
  if (r >= 0) r = kzm_net_setsockopt(s->peer, KZM_NET_SO_OVUDP_MCODE, "JRM", 4);
  std::printf("%d\n", r);
}

void Put32(uint8_t *p, uint32_t v) {
  p[0] = (uint8_t)(v >> 24), p[1] = (uint8_t)(v >> 16), p[2] = (uint8_t)(v >> 8), p[3] = (uint8_t)v;
}

// peer_send ADDR KIND MACHEX SEQ SZBYTE LEN TAGHEX(32) OLD [DATAHEX]
void PeerSend(Session *s, std::istringstream &in) {
  std::string addr, mac, tag, data;
  unsigned kind = 0, seq = 0, sz = 0, len = 0, old = 0;
  in >> addr >> kind >> mac >> seq >> sz >> len >> tag >> old >> data;
  uint8_t header[32] = {};
  std::vector<uint8_t> m = Unhex(mac), t = Unhex(tag), d = Unhex(data);
  std::memcpy(header, m.data(), std::min<size_t>(6, m.size()));
  header[6] = (uint8_t)(old ? kind : (kind | 0x80));
  header[7] = (uint8_t)sz;
  std::memcpy(header + 8, t.data(), std::min<size_t>(16, t.size()));
  Put32(header + 24, seq);
  header[28] = (uint8_t)(len >> 8);
  header[29] = (uint8_t)len;
  kzm_net_iovec iov[2] = {{header, 32, 0}, {d.data(), (uint32_t)d.size(), 0}};
  std::printf("%d\n", kzm_net_sendtov(s->peer, iov, 2, ParseIp(addr), kPort));
}

// peer_recv TIMEOUT: "got KIND MACHEX SEQ LEN ADDR" for each datagram until
// one of kind KIND arrives or the time passes.
void PeerRecv(Session *s, std::istringstream &in) {
  int timeout = 1000;
  in >> timeout;
  kzm_net_pollfd record = {s->peer, KZM_NET_POLL_IN, 0, 0};
  if (kzm_net_poll(&record, 1, timeout) <= 0) return (void)std::printf("none\n");
  uint8_t header[32], data[512];
  kzm_net_iovec iov[2] = {{header, 32, 0}, {data, sizeof data, 0}};
  uint32_t from = 0;
  uint16_t port = 0;
  int32_t n = kzm_net_recvfromv(s->peer, iov, 2, &from, &port);
  if (n < 32) return (void)std::printf("none %d\n", n);
  unsigned seq = ((unsigned)header[24] << 24) | (header[25] << 16) | (header[26] << 8) | header[27];
  std::printf("got %u %s %u %u %s %llu\n", header[6] & 0x7F, Hex(header, 6).c_str(), seq,
              (unsigned)((header[28] << 8) | header[29]), Ip(from).c_str(),
              (unsigned long long)kzm_time_get_msec());
}

void Mac() {
  kzm_net_ifinfo table[KZM_NET_IF_MAX];
  int32_t n = kzm_net_get_info(KZM_NET_INFO_IFINFO, table, sizeof table, nullptr);
  if (n < (int32_t)(2 * sizeof table[0])) return (void)std::printf("none\n");
  std::printf("%s %s\n", Hex(table[1].mac, 6).c_str(), Ip(table[1].address).c_str());
}

// ---- File share ----

uint16_t Crc16(uint16_t crc, const uint8_t *p, size_t n) {
  uint16_t c = crc ^ 0xFFFF;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int b = 0; b < 8; ++b) c = (c & 1) ? (uint16_t)((c >> 1) ^ 0x8408) : (uint16_t)(c >> 1);
  }
  return c ^ 0xFFFF;
}

// share_config [XML]: a share configuration on interface 1 with the pool
// under nvram, the rest of the line added to it.
void ShareConfig(std::istringstream &in) {
  std::string extra;
  std::getline(in, extra);
  mkdir("nvram", 0755);
  std::ofstream("share-config.xml")
      << "<share><pool_dir __type=\"str\">/dev/nvram/fscache</pool_dir>"
         "<circle><iface __type=\"u8\">1</iface></circle>"
         "<verbose __type=\"bool\">1</verbose><log_mask __type=\"u16\">255</log_mask>" << extra << "</share>";
}

// share_boot [XML]: the file share alone with that configuration.
void ShareBoot(Session *s, std::istringstream &in) {
  ShareConfig(in);
  share_boot(nullptr, "/share-config.xml", nullptr);
  s->share_booted = true;
}

// ov3_boot XML: the online client with the "ov3" configuration of the rest
// of the line, "PEER" in it naming the scripted test peer of this cabinet.
void Ov3Boot(Session *s, std::istringstream &in) {
  std::string xml;
  std::getline(in, xml);
  if (!s->peer_server) s->peer_server = new ov3test::TestPeer();
  std::string peer = "127.0.0.1:" + std::to_string(s->peer_server->port());
  for (size_t at; (at = xml.find("PEER")) != std::string::npos;) xml.replace(at, 4, peer);
  size_t start = xml.find('<');
  if (start == std::string::npos) return (void)std::printf("bad config\n");
  s->ov3_memory.assign(1 << 16, 0);
  property prop = property_mem_read(xml.data() + start, (uint32_t)(xml.size() - start),
                                    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, s->ov3_memory.data(),
                                    (uint32_t)s->ov3_memory.size());
  property_node node = prop ? property_search(prop, nullptr, "/ov3") : nullptr;
  if (!node) return (void)std::printf("bad config\n");
  // The online client boots only with the operator's coin settings.
  mkdir("nvram", 0755);
  if (access("nvram/coin.xml", F_OK) != 0)
    std::ofstream("nvram/coin.xml") << "<coin><freeplay __type=\"u8\">0</freeplay></coin>";
  ov3_boot(node);
  s->ov3_config = prop;
  s->ov3_booted = true;
  std::printf("0\n");
}

// pkglist_boot FAST LIST: the file share downloading every listed package
// (fast_start FAST), its package lists reaching this cabinet's scripted
// peer, which answers "package.list" with the document LIST.
void PkglistBoot(Session *s, std::istringstream &in) {
  int fast = 0;
  std::string list;
  in >> fast;
  std::getline(in, list);
  if (!s->peer_server) s->peer_server = new ov3test::TestPeer();
  ov3test::PeerReply reply;
  reply.document = list.substr(list.find('<'));
  s->peer_server->Script("package.list", reply);
  ov3_option_set(OV3_OPT_SERVICE, 1);
  wtrp_module_boot(nullptr);
  wtrp_init("127.0.0.1", 0, 0, 0, 0, "TESTTAG1", 0, 5704, 1);
  servurl_boot(s->peer_server->Url("/service/services/services/").c_str(), 8);
  ov3serv_package_add();
  servurl_reset_back();
  for (const char *service : {"package", "dlstatus"}) servurl_set(service, s->peer_server->Url("/svc/").c_str());
  servurl_swap();
  s->owner = new ov3_client{};
  s->owner->wtrp = wtrp_new(4096, "ascii", "0123456789ABCDEF", "QKS:J:A:A:2024010100", nullptr, 0, 0);
  mkdir("nvram", 0755);
  std::ofstream("share-config.xml")
      << "<share><pool_dir __type=\"str\">/dev/nvram/fscache</pool_dir>"
         "<circle><iface __type=\"u8\">1</iface></circle>"
         "<auto_download __type=\"bool\">1</auto_download>"
         "<fast_start __type=\"bool\">" << fast << "</fast_start>"
         "<verbose __type=\"bool\">1</verbose><log_mask __type=\"u16\">255</log_mask></share>";
  share_boot(s->owner, "/share-config.xml", nullptr);
  s->share_booted = true;
  std::printf("0\n");
}

void PkglistFinish(Session *s) {
  if (!s->owner) return;
  wtrp_dispose(s->owner->wtrp);
  delete s->owner;
  s->owner = nullptr;
  servurl_finish();
  wtrp_finish();
  wtrp_module_finish();
}

// peer_calls CALL: how many requests the scripted peer had for the call.
void PeerCalls(Session *s, std::istringstream &in) {
  std::string call;
  in >> call;
  size_t n = 0;
  if (s->peer_server)
    for (const ov3test::PeerRequest &r : s->peer_server->Requests()) n += r.call == call;
  std::printf("%zu\n", n);
}

// share_put ALIAS CONTENT PRESENT: a cache file laid out here, with the
// first PRESENT bytes of CONTENT and the whole content's size and MD5.
void SharePut(std::istringstream &in) {
  std::string alias, content;
  size_t present = 0;
  in >> alias >> content >> present;
  char soft_id[24] = {};
  std_getenv("/env/profile/soft_id_code", soft_id, sizeof soft_id);
  std::string pieces = std::string("ov3-share", 10) + std::string(soft_id, 3) + std::string(1, '\0') + alias;
  pieces.push_back(0);
  uint8_t id[16];
  std::vector<uint8_t> h(48, 0), md5(16);
  mdigest_calc(MDIGEST_MD5, pieces.data(), (uint32_t)pieces.size(), id, 16);
  mdigest_calc(MDIGEST_MD5, content.data(), (uint32_t)content.size(), md5.data(), 16);
  std::string fid = Hex(id, 16);
  Put32(&h[0], 0x8ADF327Au);
  Put32(&h[8], (uint32_t)content.size());
  Put32(&h[12], 1000);
  std::memcpy(&h[32], md5.data(), std::min<size_t>(16, md5.size()));
  uint16_t crc = Crc16(Crc16(0, h.data(), 4), h.data() + 8, 40);
  h[4] = (uint8_t)(crc >> 8), h[5] = (uint8_t)crc, h[6] = (uint8_t)(~crc >> 8), h[7] = (uint8_t)~crc;
  mkdir("nvram", 0755);
  mkdir("nvram/fscache", 0755);
  std::string dir = std::string("nvram/fscache/") + fid[0];
  mkdir(dir.c_str(), 0755);
  std::ofstream out(dir + "/" + fid, std::ios::binary);
  out.write(reinterpret_cast<const char *>(h.data()), 48);
  out.write(content.data(), (std::streamsize)std::min(present, content.size()));
  std::printf("0\n");
}

// share_read ALIAS: "STATE CONTENT", the content only when complete.
void ShareRead(std::istringstream &in) {
  std::string alias, content;
  in >> alias;
  share_fscache_stat st = {};
  share_fscache_lstat(alias.c_str(), &st);
  int32_t desc = st.state == 5 ? share_fscache_open(alias.c_str()) : -1;
  char buffer[512];
  for (int32_t n; desc > 0 && (n = share_fscache_read(desc, buffer, sizeof buffer)) > 0;) content.append(buffer, (size_t)n);
  if (desc > 0) share_fscache_close(desc);
  std::printf("%u %s\n", (unsigned)st.state, content.c_str());
}

}  // namespace

bool Run(Session *s, const std::string &line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  if (command == "quit") return false;
  if (command == "env") {
    std::string key, value;
    in >> key >> value;
    std::printf("%d\n", std_setenv(key.c_str(), value.c_str()) >= 0 ? 0 : -1);
  } else if (command == "fc_create") {
    Create(s, in);
  } else if (command == "fc_write") {
    std::string text;
    in >> text;
    std::printf("%d\n", find_circle_write_data(s->fc, text.data(), (uint32_t)text.size()));
  } else if (command == "fc_nodes") {
    Nodes(s, in);
  } else if (command == "fc_stat") {
    Stat(s);
  } else if (command == "fc_destroy") {
    if (s->fc) find_circle_destroy(s->fc);
    s->fc = nullptr;
  } else if (command == "peer_open") {
    PeerOpen(s);
  } else if (command == "peer_send") {
    PeerSend(s, in);
  } else if (command == "peer_recv") {
    PeerRecv(s, in);
  } else if (command == "mac") {
    Mac();
  } else if (command == "ov3_boot") {
    Ov3Boot(s, in);
  } else if (command == "share_config") {
    ShareConfig(in);
  } else if (command == "share_boot") {
    ShareBoot(s, in);
  } else if (command == "pkglist_boot") {
    PkglistBoot(s, in);
  } else if (command == "peer_hold") {
    int held = 0;
    in >> held;
    if (!s->peer_server) s->peer_server = new ov3test::TestPeer();
    s->peer_server->Hold(held != 0);
    std::printf("0\n");
  } else if (command == "peer_calls") {
    PeerCalls(s, in);
  } else if (command == "share_downloaded") {
    std::printf("%d\n", share_ctrl(SHARE_CTRL_DOWNLOADS_DONE));
  } else if (command == "share_put") {
    SharePut(in);
  } else if (command == "share_want") {
    std::string alias;
    in >> alias;
    std::printf("%d\n", share_ctrl(SHARE_CTRL_WANT, alias.c_str()));
  } else if (command == "share_link") {
    std::string alias, location;
    in >> alias >> location;
    std::printf("%d\n", share_fscache_link(alias.c_str(), location.c_str()));
  } else if (command == "share_read") {
    ShareRead(in);
  } else if (command == "share_stat") {
    std::string alias;
    in >> alias;
    share_fscache_stat st = {};
    int32_t r = share_fscache_lstat(alias.c_str(), &st);
    std::printf("%d %u %d %d\n", r, (unsigned)st.state, (int)st.downloaded, (int)st.size);
  } else if (command == "share_source") {
    std::string alias;
    in >> alias;
    uint32_t address = 0;
    int32_t r = share_ctrl(SHARE_CTRL_SOURCE, alias.c_str(), &address);
    std::printf("%d %s\n", r, Ip(address).c_str());
  } else if (command == "share_address") {
    share_config_info info;
    share_ctrl(SHARE_CTRL_CONFIG_INFO, &info);
    std::printf("%s\n", Ip(info.address).c_str());
  } else {
    std::printf("unknown %s\n", command.c_str());
  }
  return true;
}

void Finish(Session *s) {
  if (s->ov3_booted) ov3_shutdown();
  s->ov3_booted = false;
  if (s->ov3_config) property_destroy(s->ov3_config);
  s->ov3_config = nullptr;
  delete s->peer_server;
  s->peer_server = nullptr;
  if (s->share_booted) share_finalize(nullptr);
  s->share_booted = false;
  PkglistFinish(s);
  if (s->fc) find_circle_destroy(s->fc);
  s->fc = nullptr;
  if (s->peer > 0) kzm_net_close(s->peer);
  s->peer = 0;
}

}  // namespace cabinet
