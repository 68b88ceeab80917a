// The game configuration's reader. The document is read whole from its
// host path before the module mounts anything.
#include "app-game-config.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app-input-script.h"
#include "kzm-log.h"

namespace {

const char kGameConfigModule[] = "App";
// Repeated siblings (the mount table's entries) are part of the document.
const uint32_t kGameConfigFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;

void ReadInt(property prop, const char *path, uint32_t type, int32_t *value) {
  int32_t read = 0;
  if (property_node_refer(prop, nullptr, path, type, &read, sizeof read) >= 0) *value = read;
}

void ReadText(property prop, const char *path, std::string *value) {
  char text[512];
  if (property_node_refer(prop, nullptr, path, PROP_TYPE_STR, text, sizeof text) >= 0) *value = text;
}

void ReadSound(property prop, TLSoundLib2017::SoundSettings *sound) {
  ReadText(prop, "/config/sound/backend", &sound->backend);
  ReadText(prop, "/config/sound/device", &sound->device);
  int32_t frames = (int32_t)sound->bufferFrames;
  ReadInt(prop, "/config/sound/buffer_frames", PROP_TYPE_U32, &frames);
  sound->bufferFrames = (uint32_t)frames;
}

// A key of the key map, or -1 (logged when present but not a key).
int32_t ReadKeyOf(property prop, const std::string &path) {
  std::string text;
  ReadText(prop, path.c_str(), &text);
  int32_t key = -1;
  if (!text.empty() && !ParseVirtualKey(text, &key)) {
    log_warning(kGameConfigModule, "%s: \"%s\" is not a key", path.c_str(), text.c_str());
    return -1;
  }
  return key;
}

void ReadKeyMap(property prop, GameConfig *config) {
  for (int32_t button = 0; button < kInputCount; ++button) {
    int32_t key = ReadKeyOf(prop, "/config/keymap/button_" + std::to_string(button));
    if (key >= 0) config->key_buttons.push_back({key, button});
  }
  for (int32_t knob = 0; knob < kKnobCount; ++knob) {
    std::string base = "/config/keymap/knob_" + std::to_string(knob);
    config->knob_keys[knob][0] = ReadKeyOf(prop, base + "_left");
    config->knob_keys[knob][1] = ReadKeyOf(prop, base + "_right");
    ReadText(prop, (base + "_axis").c_str(), &config->knob_axes[knob]);
    int32_t mouse = 0;
    ReadInt(prop, (base + "_mouse").c_str(), PROP_TYPE_S32, &mouse);
    config->knob_mouse[knob] = mouse != 0;
  }
  config->card_key = ReadKeyOf(prop, "/config/keymap/card");
  ReadText(prop, "/config/keymap/card_code", &config->card_code);
  config->partner_login_key = ReadKeyOf(prop, "/config/keymap/partner_login");
}

// Each child of "font_aliases" with both texts is a row; others are logged.
void ReadFontAliases(property prop, GameConfig *config) {
  property_node table = property_search(prop, nullptr, "/config/font_aliases");
  if (!table) return;
  for (property_node row = property_node_traversal(table, PROP_TRAVERSE_CHILD); row;
       row = property_node_traversal(row, PROP_TRAVERSE_NEXT)) {
    char name[64] = "", family[64] = "";
    if (property_node_refer(prop, row, "name", PROP_TYPE_STR, name, sizeof name) < 0 ||
        property_node_refer(prop, row, "family", PROP_TYPE_STR, family, sizeof family) < 0) {
      log_warning(kGameConfigModule, "font_aliases: a row without name or family");
      continue;
    }
    config->font_aliases.push_back({name, family});
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly size bytes as 2 * size hexadecimal digits.
bool ReadHexDigest(const char *text, uint8_t *out, size_t size) {
  if (std::strlen(text) != 2 * size) return false;
  for (size_t i = 0; i < size; ++i) {
    int high = HexValue(text[2 * i]), low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    out[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return true;
}

// "A.B.C.D" or "A.B.C.D:PORT" with a port 1..65535.
bool ParseLanEndpoint(const std::string &text, GameConfig::LanEndpointSetting *out) {
  size_t colon = text.find(':');
  std::string address = text.substr(0, colon);
  in_addr parsed;
  if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) return false;
  GameConfig::LanEndpointSetting endpoint;
  endpoint.address = parsed.s_addr;
  if (colon != std::string::npos) {
    std::string port = text.substr(colon + 1);
    char *rest = nullptr;
    unsigned long value = std::strtoul(port.c_str(), &rest, 10);
    if (port.empty() || *rest != '\0' || value == 0 || value > 65535) return false;
    endpoint.port = (uint16_t)value;
  }
  *out = endpoint;
  return true;
}

// The items between the commas, empty ones too.
std::vector<std::string> SplitAtCommas(const std::string &text) {
  std::vector<std::string> items;
  for (size_t at = 0; at < text.size();) {
    size_t end = std::min(text.find(',', at), text.size());
    items.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return items;
}

// A bad endpoint is logged and left out: the bind keeps its default.
void ReadLanSettings(property prop, GameConfig *config) {
  std::string text;
  ReadText(prop, "/config/network/lan_bind", &text);
  if (!text.empty() && !ParseLanEndpoint(text, &config->lan_bind))
    log_warning(kGameConfigModule, "network/lan_bind: \"%s\" is no endpoint", text.c_str());
  text.clear();
  ReadText(prop, "/config/network/shop_address", &text);
  GameConfig::LanEndpointSetting shop;
  if (!text.empty() && (text.find(':') != std::string::npos || !ParseLanEndpoint(text, &shop)))
    log_warning(kGameConfigModule, "network/shop_address: \"%s\" is no address", text.c_str());
  else
    config->shop_address = shop.address;
  text.clear();
  ReadText(prop, "/config/network/lan_targets", &text);
  for (const std::string &item : SplitAtCommas(text)) {
    GameConfig::LanEndpointSetting endpoint;
    if (ParseLanEndpoint(item, &endpoint))
      config->lan_targets.push_back(endpoint);
    else
      log_warning(kGameConfigModule, "network/lan_targets: \"%s\" is no endpoint", item.c_str());
  }
}

// Each target by its place; an empty or bad one (a bad one logged) stays
// unset, so the test shows it disconnected.
void ReadKeepAliveTargets(property prop, GameConfig *config) {
  std::string text;
  ReadText(prop, "/config/network/keepalive_targets", &text);
  std::vector<std::string> items = SplitAtCommas(text);
  for (size_t i = 0; i < items.size(); ++i) {
    GameConfig::LanEndpointSetting endpoint;
    if (i >= GameConfig::kKeepAliveTargets)
      log_warning(kGameConfigModule, "network/keepalive_targets: \"%s\" is past the three targets", items[i].c_str());
    else if (items[i].find(':') != std::string::npos && ParseLanEndpoint(items[i], &endpoint))
      config->keepalive_targets[i] = endpoint;
    else if (!items[i].empty())
      log_warning(kGameConfigModule, "network/keepalive_targets: \"%s\" is no endpoint with a port",
                  items[i].c_str());
  }
}

// Each child of "partner/trusted_certs" with both digests is a row; others
// are logged.
void ReadPartner(property prop, GameConfig *config) {
  ReadText(prop, "/config/partner/ca_file", &config->partner_ca_file);
  ReadText(prop, "/config/partner/board_input", &config->partner_board_input);
  property_node table = property_search(prop, nullptr, "/config/partner/trusted_certs");
  if (!table) return;
  for (property_node row = property_node_traversal(table, PROP_TRAVERSE_CHILD); row;
       row = property_node_traversal(row, PROP_TRAVERSE_NEXT)) {
    char sha1[48] = "", md5[40] = "";
    GameConfig::TrustedCertRow read = {};
    property_node_refer(prop, row, "sha1", PROP_TYPE_STR, sha1, sizeof sha1);
    property_node_refer(prop, row, "md5", PROP_TYPE_STR, md5, sizeof md5);
    if (!ReadHexDigest(sha1, read.sha1, sizeof read.sha1) || !ReadHexDigest(md5, read.md5, sizeof read.md5)) {
      log_warning(kGameConfigModule, "partner/trusted_certs: a row without a SHA-1 and an MD5 digest");
      continue;
    }
    config->trusted_certs.push_back(read);
  }
}

}  // namespace

bool ReadGameConfig(const char *path, GameConfig *config) {
  std::string bytes;
  config->path = path ? path : "";
  if (int error = host_file_read(config->path.c_str(), HOST_CONFIG_MAX_SIZE, &bytes)) {
    log_warning(kGameConfigModule, "cannot read the game configuration %s: %s", config->path.c_str(),
                std::strerror(error));
    return false;
  }
  if (int32_t rc = memory_document_read(bytes.data(), bytes.size(), kGameConfigFlags, &config->document)) {
    log_warning(kGameConfigModule, "%s is not a readable document (%08x)", config->path.c_str(), (unsigned)rc);
    return false;
  }
  property prop = config->document.prop;
  if (!property_search(prop, nullptr, "/config/mirt_soft_version")) {
    log_warning(kGameConfigModule, "%s has no \"config/mirt_soft_version\"", config->path.c_str());
    return false;
  }
  ReadInt(prop, "/config/mirt_soft_version/major", PROP_TYPE_S32, &config->version_major);
  ReadInt(prop, "/config/mirt_soft_version/minor", PROP_TYPE_S32, &config->version_minor);
  ReadSound(prop, &config->sound);
  std::string executor;
  ReadText(prop, "/config/device/executor", &executor);
  config->recording_executor = executor == "recording";
  ReadInt(prop, "/config/device/boot_pass_ms", PROP_TYPE_U32, &config->boot_pass_ms);
  ReadInt(prop, "/config/watchdog/check_ms", PROP_TYPE_U32, &config->watchdog_check_ms);
  ReadInt(prop, "/config/watchdog/timeout_ms", PROP_TYPE_U32, &config->watchdog_timeout_ms);
  ReadInt(prop, "/config/credit/update/state", PROP_TYPE_S32, &config->credit_update.state);
  ReadInt(prop, "/config/credit/update/pending", PROP_TYPE_S32, &config->credit_update.pending);
  ReadInt(prop, "/config/credit/update/update_state", PROP_TYPE_S32, &config->credit_update.update_state);
  ReadInt(prop, "/config/credit/update/percent", PROP_TYPE_S32, &config->credit_update.percent);
  ReadText(prop, "/config/credit/emoney/operator_password", &config->credit_emoney.operator_password);
  ReadInt(prop, "/config/credit/emoney/supply_limit", PROP_TYPE_S32, &config->credit_emoney.supply_limit);
  ReadInt(prop, "/config/credit/emoney/start_balance", PROP_TYPE_S32, &config->credit_emoney.start_balance);
  ReadText(prop, "/config/office_mode_md5", &config->office_md5);
  ReadText(prop, "/config/card_id_key", &config->card_id_key);
  ReadText(prop, "/config/camera/capture", &config->camera_capture);
  ReadText(prop, "/config/printer/mask_folder", &config->overcoat_mask_folder);
  ReadText(prop, "/config/updater/work_drive", &config->updater_work_drive);
  ReadText(prop, "/config/network/campaign_key", &config->campaign_key);
  ReadKeyMap(prop, config);
  ReadFontAliases(prop, config);
  ReadPartner(prop, config);
  ReadLanSettings(prop, config);
  ReadKeepAliveTargets(prop, config);
  return true;
}

property_node GetGameMountTable(const GameConfig *config) {
  return config->document.prop ? property_search(config->document.prop, nullptr, "/config/mounttable")
                               : nullptr;
}
