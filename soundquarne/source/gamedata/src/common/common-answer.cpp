// The common answer reader. Each group is read only when its node exists;
// a missing numeric child leaves its field 0 (the typed reader warns). The
// reader appends and never empties: the answer handler resets first.
#include <cstring>

#include "app-property-strings.h"
#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "kzm-log.h"

namespace {

// One parsed answer is spread over the common data's tables, group by group, with small helpers
// turning children into numbers, seconds or text. Groups differ in how they treat odd values: an
// unreadable event or an unknown lottery status drops the entry, while an unknown stock status is
// stored as 0. Limited musics go into a map and the other lists keep the answer's order, including
// duplicates. The settings come last and also reach the cabinet's saved network settings.
constexpr uint32_t kTextBytes = 256;
constexpr uint32_t kSettingBytes = 1024;

template <typename Visit>
void each_child(property_node parent, const char *name, Visit visit) {
  for (property_node node = FindPropertyNode(parent, name); node; node = NextSameNameNode(node))
    visit(node);
}

int32_t s32(property_node node, const char *name) {
  int32_t value = 0;
  ReadPropertyS32(nullptr, node, name, &value);
  return value;
}

uint32_t u32(property_node node, const char *name) {
  uint32_t value = 0;
  ReadPropertyU32(nullptr, node, name, &value);
  return value;
}

uint8_t u8(property_node node, const char *name) {
  uint8_t value = 0;
  ReadPropertyU8(nullptr, node, name, &value);
  return value;
}

uint32_t seconds(property_node node, const char *name) {
  uint64_t ms = 0;
  ReadPropertyU64(nullptr, node, name, &ms);
  // Times arrive in milliseconds and are cut to whole seconds, so 1999 becomes 1.
  return (uint32_t)(ms / 1000);
}

std::string text932(property_node node, const char *name) {
  char buffer[kTextBytes] = {};
  // Missing, empty and failed reads all end as an empty string, so callers cannot tell them apart.
  return ReadPropertyString(node, name, buffer, sizeof buffer) > 0 ? std::string(buffer) : "";
}

// A raw string child into a fixed field (cut to fit); false when missing.
bool raw_text(property_node node, const char *name, char *out, uint32_t size) {
  property_node child = FindPropertyNode(node, name);
  // The field is cleared before anything can fail, so a false return leaves an empty string. It
  // also supplies the terminator, since strncpy below writes at most size - 1 bytes.
  std::memset(out, 0, size);
  if (!child) return false;
  std::vector<char> buffer(kSettingBytes * 4, '\0');
  if (property_node_read(child, PROP_TYPE_STR, buffer.data(), (uint32_t)buffer.size()) < 0)
    return false;
  std::strncpy(out, buffer.data(), size - 1);
  return true;
}

// The whole text of a string child, or false when it is missing or longer
// than max_length.
bool whole_text(property_node node, const char *name, uint32_t max_length, std::string *out) {
  property_node child = FindPropertyNode(node, name);
  // Only the low six bits of the type are compared; higher bits do not make a string node fail the
  // test.
  if (!child || (property_node_type(child) & 0x3f) != PROP_TYPE_STR) return false;
  const char *data = static_cast<const char *>(property_node_refdata(child));
  int32_t size = property_node_datasize(child);
  if (!data || size < 0) return false;
  // strnlen stops at the terminator or at the end of the node's data, so the text is read
  // correctly with or without a terminator.
  out->assign(data, strnlen(data, (size_t)size));
  // The output is already filled when an overlong text is refused, so callers must check the
  // result before using it.
  return out->size() <= max_length;
}

}  // namespace

std::string FitShopNameTag(const std::string &cp936_name) {
  // The tags take 5 and 4 of the 48 bytes, which leaves 39 for the name. A name of two-byte
  // characters keeps 19 of them, 38 bytes, because a twentieth would need 40.
  const size_t room = 48 - std::strlen("[f:8]") - std::strlen("[/f]");
  size_t length = 0;
  while (length < cp936_name.size()) {
    uint8_t lead = (uint8_t)cp936_name[length];
    // A lead byte at the very end has no partner and counts as one byte, which keeps the length
    // within the name.
    size_t width = lead >= 0x81 && lead <= 0xfe && length + 1 < cp936_name.size() ? 2 : 1;
    if (length + width > room) break;
    length += width;
  }
  return "[f:8]" + cp936_name.substr(0, length) + "[/f]";
}

bool CCommonGameData::ReadCommonAnswer(property_node answer) {
  each_child(FindPropertyNode(answer, "music_limited"), "info", [this](property_node info) {
    LimitedMusicEntry entry{s32(info, "music_id"), u8(info, "music_type"), u8(info, "limited")};
    // The key is music id and type together, so a repeated pair replaces the earlier entry.
    limited_[{entry.music_id, entry.music_type}] = entry;
  });
  each_child(FindPropertyNode(answer, "catalog"), "info", [this](property_node info) {
    catalog_.push_back({u8(info, "catalog_type"), u32(info, "catalog_id"), u32(info, "discount_rate")});
  });
  each_child(FindPropertyNode(answer, "event"), "info", [this](property_node info) {
    std::string id;
    if (!whole_text(info, "event_id", sizeof(EventText::text) - 1, &id)) {
      // Cut, the text could name another event; missing, it names none.
      log_warning("GAMEDATA", "event entry skipped: no readable event_id of at most 127 characters");
      return;
    }
    // Zero filling terminates the text, as the copied id is at least one byte shorter than the
    // field.
    EventText entry{};
    std::memcpy(entry.text, id.data(), id.size());
    events_.push_back(entry);
  });
  property_node factory = FindPropertyNode(answer, "quarn_factory");
  each_child(FindPropertyNode(factory, "goods"), "info", [this](property_node info) {
    goods_.push_back({u8(info, "factory_id"), s32(info, "goods_id"), u8(info, "goods_type"),
                      text932(info, "name"), text932(info, "tex_name"), s32(info, "stock_num")});
  });
  each_child(FindPropertyNode(factory, "stock"), "info", [this](property_node info) {
    FactoryStock stock{};
    stock.factory_id = u8(info, "factory_id");
    stock.goods_id = s32(info, "goods_id");
    stock.status = s32(info, "status");
    // Status 0 is what CountFreeFactoryStock counts, so a stock with an unknown status is counted
    // as free.
    if (stock.status < 0 || stock.status > 3) stock.status = 0;
    raw_text(info, "get_refid", stock.get_refid, sizeof stock.get_refid);
    raw_text(info, "get_cardnumber", stock.get_cardnumber, sizeof stock.get_cardnumber);
    // The date is read only for a nonzero status, so a free stock without that child causes no
    // warning.
    stock.get_date = stock.status != 0 ? seconds(info, "get_date") : 0;
    stock_.push_back(stock);
  });
  each_child(FindPropertyNode(answer, "campaign"), "stock", [this](property_node stock) {
    campaigns_.push_back({s32(stock, "campaign_id"), s32(stock, "stock_num")});
  });
  // The collaboration campaign's prize entries of this cabinet; a status
  // outside the four known ones is no entry the menus can show.
  each_child(FindPropertyNode(answer, "campaign"), "entry", [this](property_node info) {
    LotteryEntry entry{};
    entry.entry_no = s32(info, "entry_no");
    entry.status = s32(info, "status");
    // The check comes before the other children are read, so a dropped entry costs no further
    // reads or warnings.
    if (entry.status < 0 || entry.status > 3) return;
    raw_text(info, "refid", entry.refid, sizeof entry.refid);
    raw_text(info, "card_number", entry.card_number, sizeof entry.card_number);
    entry.date = seconds(info, "date");
    lottery_.push_back(entry);
  });
  each_child(FindPropertyNode(answer, "something"), "info", [this](property_node info) {
    RankingInfo ranking;
    ranking.ranking_id = s32(info, "ranking_id");
    ranking.ranking_type = s32(info, "ranking_type");
    ranking.ranking_title = text932(info, "ranking_title");
    ranking.border_rank = s32(info, "border_rank");
    ranking.unit_str = text932(info, "unit_str");
    ranking.time_start = seconds(info, "time_start");
    ranking.time_end = seconds(info, "time_end");
    rankings_.push_back(ranking);
  });
  if (property_node setting = FindPropertyNode(answer, "setting")) ReadSetting(setting);
  return true;
}

void CCommonGameData::ReadSetting(property_node setting) {
  char utf8[kSettingBytes];
  // Without a shop name in the answer, both shopName_ and the saved cabinet setting stay as they
  // are.
  if (raw_text(setting, "shop_name", utf8, sizeof utf8)) {
    char gbk[kSettingBytes * 2];
    // A failed conversion counts as an empty name, which leaves just the two tags.
    if (ConvertTextEncoding("UTF-8", "GBK", utf8, gbk, sizeof gbk) < 0) gbk[0] = '\0';
    shopName_ = std::string("[f:8]") + gbk + "[/f]";
    if (CCabinetSettingGameData *settings = GetCabinetSettingGameData()) {
      CabinetNetSettings *net = settings->GetNetSettings();
      // shopName_ keeps the full converted name, while the cabinet setting gets the one fitted to
      // 48 bytes. The fitting takes the bare name because it adds the tags itself.
      net->SetShopName(FitShopNameTag(gbk).c_str());
      net->Save();
    }
  }
  if (raw_text(setting, "gameover_url", utf8, sizeof utf8)) gameOverUrl_ = utf8;
}
