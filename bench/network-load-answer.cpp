// The demo player's load answer as the game server sends it (JSON), grown
// to about 1 MiB by a long list of owned charts, through the transport's
// conversion into property nodes and the load answer's readers, beside
// RapidJSON's DOM parse of the same text. Bytes of JSON per second.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "gamedata-manager.h"
#include "ovm-serv.h"
#include "partner-json-property.h"
#include "player-demo.h"

namespace {

constexpr size_t kHeapSize = 64u << 20;
constexpr uint32_t kFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;

constexpr uint32_t kDocumentMemory = 32u << 20;
// Owned charts that bring the answer's JSON to about 1 MiB.
constexpr int kOwnedCharts = 14000;

std::string g_json;

// The demo answer with the owned charts added to its item list.
std::string LargeAnswerXml() {
  std::string xml = player_load_answer_demo(0);
  std::string charts;
  for (int id = 1; id <= kOwnedCharts; ++id)
    charts += "<info><type __type=\"u8\">0</type><id __type=\"u32\">" + std::to_string(1000 + id) +
              "</id><param __type=\"u32\">" + std::to_string(id % 4) + "</param></info>";
  size_t end = xml.find("</item>");
  if (end != std::string::npos) xml.insert(end, charts);
  return xml;
}

// The answer's XML document written as JSON, as the loopback server sends
// a data file.
std::string DemoAnswerJson() {
  std::string xml = LargeAnswerXml();
  std::vector<uint64_t> memory(kDocumentMemory / 8);
  property doc = property_mem_read(xml.data(), (uint32_t)xml.size(), kFlags, memory.data(), kDocumentMemory);
  if (!doc) return "";
  property_set_flag(doc, PROP_FLAG_JSON, PROP_FLAG_BINARY | PROP_FLAG_JSON);
  std::string text(kDocumentMemory, '\0');
  int32_t size = property_mem_write(doc, text.data(), (uint32_t)text.size());
  property_destroy(doc);
  text.resize(size > 0 ? (size_t)size : 0);
  return text;
}

void BM_LoadAnswer(benchmark::State &state) {
  std::vector<uint64_t> memory(kDocumentMemory / 8);
  for (auto _ : state) {
    property doc = property_create(kFlags, memory.data(), kDocumentMemory);
    property_node data = property_node_create(doc, nullptr, PROP_TYPE_VOID, "data");
    if (!JsonText_ToProperty(data, g_json.c_str())) return state.SkipWithError("not converted");
    property_node top = property_node_traversal(data, PROP_TRAVERSE_FIRST);
    OvmServ::OnLoadAnswer(top ? top : data);
    property_destroy(doc);
  }
  state.SetBytesProcessed((int64_t)(state.iterations() * g_json.size()));
}
BENCHMARK(BM_LoadAnswer)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_LoadAnswer_RapidJson(benchmark::State &state) {
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(g_json.c_str());
    if (document.HasParseError()) return state.SkipWithError("not parsed");
    benchmark::DoNotOptimize(document.MemberCount());
  }
  state.SetBytesProcessed((int64_t)(state.iterations() * g_json.size()));
}
BENCHMARK(BM_LoadAnswer_RapidJson)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  std::string root = bench_boot_in_temp_root("network-load-answer", kHeapSize);
  CreateAllGameData();
  g_json = DemoAnswerJson();
  std::printf("load answer: %zu bytes of JSON\n", g_json.size());
  benchmark::RunSpecifiedBenchmarks();
  DestroyAllGameData();
  bench_shutdown_temp_root(root);
  benchmark::Shutdown();
  return 0;
}
