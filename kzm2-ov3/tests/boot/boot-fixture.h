// The library booted from an "ov3" configuration on the platform core.
#ifndef OV3_TESTS_BOOT_FIXTURE_H
#define OV3_TESTS_BOOT_FIXTURE_H

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "ov3-core.h"
#include "ov3-fixture.h"
#include "ov3.h"

namespace ov3test {

// The files the launcher ships.
inline std::string ShippedFile(const std::string &name) {
  std::ifstream in(std::string(KZM_OV3_SHIPPED_DIR) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The shipped event definitions: the "coin" node below "ov3/pos".
inline std::string ShippedDefinitions() {
  std::string config = ShippedFile("ov3-config.xml");
  size_t begin = config.find("<coin>"), end = config.rfind("</coin>");
  return config.substr(begin, end + 7 - begin);
}

// Values by path below "ov3"; an empty value leaves the key out. "pos/coin"
// is XML text (the shipped definitions by default).
inline std::string Ov3Config(std::map<std::string, std::string> values, const std::string &extra = "") {
  std::map<std::string, std::string> defaults = {
      {"id/pcbid", "0123456789ABCDEF"}, {"id/hardid", "0100A0B0C0D0E0F0"}, {"id/accountid", "ACC0001"},
      {"soft/model", "QKS"},            {"soft/dest", "J"},                 {"soft/spec", "A"},
      {"soft/rev", "B"},                {"soft/ext", "2024010100"},         {"network/services", "127.0.0.1"},
      {"server/enable", ""},            {"pos/coin", ShippedDefinitions()}};
  for (auto &v : values) defaults[v.first] = v.second;
  // Keys are sorted, so each group's keys come together.
  std::string xml = "<ov3>", open;
  for (auto &v : defaults) {
    if (v.second.empty()) continue;
    size_t slash = v.first.find('/');
    std::string group = v.first.substr(0, slash), key = v.first.substr(slash + 1);
    if (group != open) {
      if (!open.empty()) xml += "</" + open + ">";
      xml += "<" + group + ">";
      open = group;
    }
    if (v.first == "pos/coin") {
      xml += v.second;
      continue;
    }
    const char *type = v.first.rfind("option/", 0) == 0 || v.first.rfind("service/", 0) == 0 ? "u8"
                       : v.first == "server/enable" || v.first == "mode/lte_enable"       ? "bool"
                       : v.first.rfind("pos/", 0) == 0 || v.first.rfind("client/", 0) == 0 ? "u32"
                                                                                          : "str";
    xml += "<" + key + " __type=\"" + type + "\">" + v.second + "</" + key + ">";
  }
  if (!open.empty()) xml += "</" + open + ">";
  // No peer server on its fixed port: a death test's child boots beside its parent.
  if (extra.find("<debug>") == std::string::npos)
    xml += "<debug><fscache><enable_server __type=\"bool\">0</enable_server></fscache></debug>";
  return xml + extra + "</ov3>";
}

class Ov3BootTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore(false, CoreLogKeys());
  }
  // More keys of the platform's default logger.
  virtual std::string CoreLogKeys() const { return ""; }
  void TearDown() override {
    if (booted_) ov3_shutdown();
    ov3_halt_reset_for_boot();
    CoreTest::TearDown();
  }
  // The operator's coin settings; empty: no file.
  void WriteCoinSettings(const std::string &xml) {
    if (xml.empty()) {
      std::remove("nvram/coin.xml");
      return;
    }
    std::FILE *f = std::fopen("nvram/coin.xml", "w");
    std::fputs(xml.c_str(), f);
    std::fclose(f);
  }
  void Boot(const std::string &xml) {
    if (!coin_written_) WriteCoinSettings(ShippedFile("coin.xml"));
    coin_written_ = true;
    config_ov3_ = std::make_unique<Document>(xml);
    ov3_boot(config_ov3_->Node("/ov3"));
    booted_ = true;
  }
  void Shutdown() {
    ov3_shutdown();
    booted_ = false;
  }
  std::unique_ptr<Document> config_ov3_;
  bool booted_ = false;
  bool coin_written_ = false;  // set to keep the test's own coin.xml
};

}  // namespace ov3test

#endif
