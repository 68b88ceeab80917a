// A price list of 10 showcases and 5,000 articles received from its XML
// text, then 100,000 article lookups: the e-money module's reader and page
// lookup beside pugixml with a std::unordered_map of article ids doing the
// same. The ratio of the two rates closes the run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "kzm-boot.h"
#include "bench-boot.h"
#include "ovcoin.h"

namespace {

constexpr int kShowcases = 10, kPerShowcase = 500, kLookups = 100000;

std::vector<uint8_t> g_answer_memory(32u << 20);
std::string g_xml;
std::vector<std::string> g_ids;
double g_rate[2] = {0, 0};

int32_t check_price(int32_t price) { return price > 0 && price <= 1000; }

std::string Id(int s, int a) {
  char id[32];
  std::snprintf(id, sizeof id, "SC%02d/A%04d", s, a);
  return id;
}

void prepare() {
  bench_boot_mini(256u << 20, nullptr);
  log_ctl(nullptr, LOG_CTL_SET_LEVEL, (uint32_t)LOG_LEVEL_FATAL);
  std::string xml = "<response><ovcoin><pricelist><info><basetime __type=\"time\">1</basetime>"
                    "<expire __type=\"s32\">3600</expire><refresh __type=\"s32\">600</refresh>"
                    "<revision __type=\"s32\">1</revision><hash __type=\"str\">H</hash></info><showcaselist>";
  for (int s = 0; s < kShowcases; ++s) {
    char id[8];
    std::snprintf(id, sizeof id, "SC%02d", s);
    xml += std::string("<") + id + "><name __type=\"str\">Shop</name><areacode __type=\"str\">A</areacode>"
           "<areaname __type=\"str\">Area</areaname></" + id + ">";
  }
  xml += "</showcaselist><campaignlist/><periodlist><period __type=\"s32\">0</period></periodlist><articlelist>";
  for (int s = 0; s < kShowcases; ++s) {
    char id[8];
    std::snprintf(id, sizeof id, "SC%02d", s);
    xml += std::string("<") + id + ">";
    for (int a = 0; a < kPerShowcase; ++a) {
      char name[8];
      std::snprintf(name, sizeof name, "A%04d", a);
      xml += std::string("<") + name + "><mask __type=\"s32\">1</mask><price __type=\"u16\">" +
             std::to_string(100 + a % 500) + "</price><value __type=\"u16\">1</value><name __type=\"str\">Item " +
             name + "</name><type __type=\"str\">1</type><seq __type=\"s32\">" + std::to_string(a) +
             "</seq><cpno __type=\"s32\">0</cpno></" + name + ">";
      g_ids.push_back(Id(s, a));
    }
    xml += std::string("</") + id + ">";
  }
  g_xml = xml + "</articlelist></pricelist></ovcoin></response>";
}

double run_timed(benchmark::State &state, void (*once)(benchmark::State &)) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) once(state);
  std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed((int64_t)state.iterations());
  return (double)state.iterations() / seconds.count();
}

void ovcoin_once(benchmark::State &state) {
  static ovcoin_pricerep page;
  static bool ready = ovcoin_page_init(&page, 32u << 20);
  static hashmap *map = [] {
    hashmap *m = hashmap_init();
    for (const std::string &id : g_ids) hashmap_put(m, id.c_str(), nullptr, nullptr);
    return m;
  }();
  property doc = property_mem_read(g_xml.data(), (uint32_t)g_xml.size(), PROP_FLAG_READ | PROP_FLAG_WRITE |
                                   PROP_FLAG_CREATE, g_answer_memory.data(), (uint32_t)g_answer_memory.size());
  ovcoin_getpricelist_args args = {map, &page, check_price, 0, ""};
  ovcoin_getpricelist work;
  const wtrp_methods &m = ovcoin_methods()[10];
  bool ok = ready && doc && m.initializer(&work, &args) &&
            m.receiver(&work, property_search(doc, nullptr, "/response/ovcoin"));
  if (!ok || page.nr_article != kShowcases * kPerShowcase) state.SkipWithError("price list not read");
  int64_t sum = 0;
  ovcoin_article article;
  for (int i = 0; i < kLookups; ++i)
    if (ovcoin_article_lookup(&page, g_ids[(size_t)i * 7919 % g_ids.size()].c_str(), 1, &article) == 0)
      sum += article.price;
  benchmark::DoNotOptimize(sum);
  if (doc) property_destroy(doc);
}

void pugixml_once(benchmark::State &state) {
  pugi::xml_document doc;
  if (!doc.load_buffer(g_xml.data(), g_xml.size())) state.SkipWithError("pugixml failed");
  std::unordered_map<std::string, pugi::xml_node> articles;
  for (pugi::xml_node showcase : doc.child("response").child("ovcoin").child("pricelist").child("articlelist"))
    for (pugi::xml_node article : showcase)
      articles.emplace(std::string(showcase.name()) + "/" + article.name(), article);
  int64_t sum = 0;
  for (int i = 0; i < kLookups; ++i) {
    auto found = articles.find(g_ids[(size_t)i * 7919 % g_ids.size()]);
    if (found == articles.end()) continue;
    pugi::xml_node n = found->second;
    ovcoin_article article{};
    article.mask = n.child("mask").text().as_int();
    article.price = (uint16_t)n.child("price").text().as_uint();
    article.value = (uint16_t)n.child("value").text().as_uint();
    std::strncpy(article.name, n.child("name").text().get(), sizeof article.name - 1);
    std::strncpy(article.type, n.child("type").text().get(), sizeof article.type - 1);
    article.seq = n.child("seq").text().as_int();
    article.cpno = n.child("cpno").text().as_int();
    if (article.mask & 1) sum += article.price;
  }
  benchmark::DoNotOptimize(sum);
}

void BM_OvcoinPriceList(benchmark::State &state) { g_rate[0] = run_timed(state, ovcoin_once); }
BENCHMARK(BM_OvcoinPriceList)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_PugixmlUnorderedMap(benchmark::State &state) { g_rate[1] = run_timed(state, pugixml_once); }
BENCHMARK(BM_PugixmlUnorderedMap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char **argv) {
  prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_rate[0] > 0 && g_rate[1] > 0)
    std::printf("price lists per second: ovcoin %.1f, pugixml %.1f, ratio %.2f\n", g_rate[0], g_rate[1],
                g_rate[0] / g_rate[1]);
  // The core and its threads stop before the block it runs in is freed.
  kzm_shutdown();
  return 0;
}
