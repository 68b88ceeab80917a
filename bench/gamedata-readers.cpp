// The typed reader over 100,000 nodes of mixed numeric types (u8, s16, u32,
// s64, float, double) beside pugixml reading the same document as XML
// text with as_int: nanoseconds per read, and the ratio at the end. Both
// sides walk node handles found beforehand, so only the reads are timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "gamedata-readers.h"
#include "heap/heap-boot.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-property.h"

namespace {

const int kNodes = 100000;
const uint32_t kFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND |
                        PROP_FLAG_MODE_EXTEND;

std::string g_xml;
std::vector<uint64_t> g_memory(8u << 20);
property g_doc = nullptr;
std::vector<property_node> g_nodes;
pugi::xml_document g_pugi;
std::vector<pugi::xml_node> g_pugi_nodes;
double g_ns[2] = {0, 0};

size_t g_xml_position = 0;

int32_t read_xml(uint32_t, void *buffer, uint32_t size, void *) {
  size_t n = std::min<size_t>(size, g_xml.size() - g_xml_position);
  std::memcpy(buffer, g_xml.data() + g_xml_position, n);
  g_xml_position += n;
  return (int32_t)n;
}

// The document reader takes its work buffers from the platform heap.
void boot_heap() {
  static std::vector<uint64_t> memory(1 << 20);
  static const kzm_heap_config config = kzm_heap_plain_config(1, 0);
  if (kzm_heap_boot(&config, memory.data(), memory.size() * 8) != 0) std::exit(1);
}

void prepare() {
  boot_heap();
  static const char *kTypes[] = {"u8", "s16", "u32", "s64", "float", "double"};
  g_xml = "<doc>";
  for (int i = 0; i < kNodes; ++i) {
    const char *type = kTypes[i % 6];
    std::string value = std::to_string(i % 6 == 0 ? i % 256 : i % 6 == 1 ? -(i % 30000) : i);
    if (i % 6 >= 4) value += ".5";
    g_xml += std::string("<v __type=\"") + type + "\">" + value + "</v>";
  }
  g_xml += "</doc>";
  g_doc = property_create(kFlags, g_memory.data(), (uint32_t)(g_memory.size() * 8));
  if (!g_doc || property_read(g_doc, nullptr, read_xml, 0) < 0) {
    std::fprintf(stderr, "document not read\n");
    std::exit(1);
  }
  property_node root = property_search(g_doc, nullptr, "doc");
  for (property_node n = property_node_traversal(root, PROP_TRAVERSE_CHILD); n;
       n = property_node_traversal(n, PROP_TRAVERSE_NEXT))
    g_nodes.push_back(n);
  g_pugi.load_buffer(g_xml.data(), g_xml.size());
  for (pugi::xml_node n : g_pugi.child("doc").children("v")) g_pugi_nodes.push_back(n);
  if (g_nodes.size() != (size_t)kNodes || g_pugi_nodes.size() != (size_t)kNodes) {
    std::fprintf(stderr, "unexpected node count\n");
    std::exit(1);
  }
}

template <typename Once>
void timed(benchmark::State &state, double *ns_per_read, Once once) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) once();
  std::chrono::duration<double, std::nano> ns = std::chrono::steady_clock::now() - start;
  *ns_per_read = ns.count() / ((double)state.iterations() * kNodes);
  state.SetItemsProcessed((int64_t)state.iterations() * kNodes);
  state.counters["ns_per_read"] = *ns_per_read;
}

void BM_ReadPropertyS32(benchmark::State &state) {
  timed(state, &g_ns[0], [] {
    int64_t sum = 0;
    for (property_node n : g_nodes) {
      int32_t v = 0;
      ReadPropertyS32(nullptr, n, "/", &v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  });
}
BENCHMARK(BM_ReadPropertyS32)->Unit(benchmark::kMillisecond);

void BM_PugixmlAsInt(benchmark::State &state) {
  timed(state, &g_ns[1], [] {
    int64_t sum = 0;
    for (pugi::xml_node n : g_pugi_nodes) sum += n.text().as_int();
    benchmark::DoNotOptimize(sum);
  });
}
BENCHMARK(BM_PugixmlAsInt)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  log_boot_early(nullptr, nullptr, LOG_LEVEL_FATAL);
  prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_ns[0] > 0 && g_ns[1] > 0)
    std::printf("ns per read: ReadPropertyS32 %.1f, pugixml as_int %.1f, ratio %.2f\n", g_ns[0],
                g_ns[1], g_ns[1] / g_ns[0]);
  return 0;
}
