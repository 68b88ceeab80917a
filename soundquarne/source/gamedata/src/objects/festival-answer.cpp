// The festival of the common answer. Times come as milliseconds and are
// kept as seconds; the catalog keeps every "catalog" child in order.
#include <cstdio>

#include "app-property-strings.h"
#include "gamedata-festival.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "kzm-std-number.h"

namespace {

constexpr uint32_t kFestivalNameSize = 256;
constexpr uint32_t kFestivalDaySeconds = 86400;
constexpr size_t kFestivalDaysTextBytes = 512;

uint32_t read_seconds(property_node festival, const char *name) {
  uint64_t ms = 0;
  ReadPropertyU64(nullptr, festival, name, &ms);
  return (uint32_t)(ms / 1000);
}

FestivalCatalogEntry read_catalog_entry(property_node node) {
  FestivalCatalogEntry e = {};
  ReadPropertyS32(nullptr, node, "catalog_id", &e.catalog_id);
  ReadPropertyS32(nullptr, node, "catalog_type", &e.catalog_type);
  ReadPropertyS32(nullptr, node, "price", &e.price);
  ReadPropertyS32(nullptr, node, "item_type", &e.item_type);
  ReadPropertyS32(nullptr, node, "item_id", &e.item_id);
  ReadPropertyS32(nullptr, node, "param", &e.param);
  ReadPropertyS32(nullptr, node, "num", &e.num);
  return e;
}

}  // namespace

void CQrnFesInfoGameData::Reset() {
  fes_id = 0;
  fes_name.clear();
  time_start = time_end = shop_start = shop_end = 0;
  is_open = is_shop = false;
  catalog.clear();
}

void CQrnFesInfoGameData::Finalize() {
  fes_name.clear();
  catalog.clear();
}

bool CQrnFesInfoGameData::ReadFestival(property_node answer) {
  catalog.clear();
  property_node festival = FindPropertyNode(answer, "festival");
  if (!festival) return true;
  ReadPropertyS32(nullptr, festival, "fes_id", &fes_id);
  char name[kFestivalNameSize] = {};
  ReadPropertyString(festival, "fes_name", name, sizeof name);
  fes_name = name;
  time_start = read_seconds(festival, "time_start");
  time_end = read_seconds(festival, "time_end");
  shop_start = read_seconds(festival, "shop_start");
  shop_end = read_seconds(festival, "shop_end");
  ReadPropertyBool(nullptr, festival, "is_open", &is_open);
  ReadPropertyBool(nullptr, festival, "is_shop", &is_shop);
  for (property_node node = FindPropertyNode(festival, "catalog"); node; node = NextSameNameNode(node))
    catalog.push_back(read_catalog_entry(node));
  return true;
}

std::string FormatFestivalDays(const char *style, const CQrnFesInfoGameData &festival) {
  std_tm start = {}, last = {};
  std_localtime(&start, festival.time_start);
  std_localtime(&last, festival.time_end - kFestivalDaySeconds);
  char text[kFestivalDaysTextBytes];
  std::snprintf(text, sizeof text, style, festival.fes_name.c_str(), start.mon + 1, start.mday, last.mon + 1, last.mday);
  return text;
}
