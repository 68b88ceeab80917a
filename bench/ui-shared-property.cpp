// The shared document holder reading a generated wave information document
// of 1 MiB (flags 23) and a walk over every node reading its name, beside
// pugixml loading the same file and walking its elements. Prints
// milliseconds per read and walk and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <string>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "ui-shared-property.h"

namespace {

constexpr size_t kDocumentBytes = 1u << 20;
// A work area that holds the document's tree; the chart code's first try
// is 1 MiB and its second 4 MiB.
constexpr uint32_t kAreaBytes = 8u << 20;

std::string g_root;     // host folder of "/"
std::string g_hostPath;  // the document on the host
const char *kDocPath = "/wave_info_bench.xml";
int64_t g_elements = 0;  // elements of the document, for the check

std::string MakeWaveDocument() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"shift-jis\"?>\n<wave_info>\n";
  int64_t elements = 1;
  for (int32_t part = 0; xml.size() < kDocumentBytes; part++) {
    xml += "<part><id __type=\"s32\">" + std::to_string(part) + "</id><name __type=\"str\">phrase_" +
           std::to_string(part * 7 % 1000) + "</name><bpm __type=\"s32\">" + std::to_string(120 + part % 60) +
           "</bpm><bars __type=\"s32\">" + std::to_string(4 << (part % 3)) +
           "</bars><file __type=\"str\">automa/waves/part_" + std::to_string(part) + ".t8v</file></part>\n";
    elements += 6;
  }
  xml += "</wave_info>\n";
  g_elements = elements;
  return xml;
}

int64_t WalkProperty(property_node node) {
  int64_t count = 0;
  char name[64];
  for (property_node child = property_node_traversal(node, PROP_TRAVERSE_CHILD); child != nullptr;
       child = property_node_traversal(child, PROP_TRAVERSE_NEXT)) {
    property_node_name(child, name, sizeof name);
    benchmark::DoNotOptimize(name[0]);
    count += 1 + WalkProperty(child);
  }
  return count;
}

int64_t WalkPugi(const pugi::xml_node &node) {
  int64_t count = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    benchmark::DoNotOptimize(child.name()[0]);
    count += 1 + WalkPugi(child);
  }
  return count;
}

void BM_SharedPropertyReadAndWalk(benchmark::State &state) {
  for (auto _ : state) {
    shared_property_desc holder = shared_property_desc::Read(kDocPath, kSharedPropertyFlags, kAreaBytes);
    if (!holder.IsValid()) {
      state.SkipWithError("the document did not read");
      return;
    }
    // "/" names the document's top element itself.
    int64_t nodes = 1 + WalkProperty(property_search(holder.Get(), nullptr, "/"));
    if (nodes != g_elements) {
      state.SkipWithError("the walk saw another number of nodes");
      return;
    }
  }
}
BENCHMARK(BM_SharedPropertyReadAndWalk)->Unit(benchmark::kMillisecond);

void BM_PugixmlLoadAndWalk(benchmark::State &state) {
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_file(g_hostPath.c_str())) {
      state.SkipWithError("pugixml did not load the document");
      return;
    }
    if (WalkPugi(document) != g_elements) {
      state.SkipWithError("the walk saw another number of elements");
      return;
    }
  }
}
BENCHMARK(BM_PugixmlLoadAndWalk)->Unit(benchmark::kMillisecond);

void PrintRatio(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_SharedPropertyReadAndWalk");
  double pugi = bench_ratio_reporter::time_of(times, "BM_PugixmlLoadAndWalk");
  std::printf("ui-shared-property: 1 MiB wave information, %lld elements: read and walk %.2f ms, "
              "pugixml %.2f ms, ratio %.2f\n",
              static_cast<long long>(g_elements), ours, pugi, pugi > 0 ? ours / pugi : 0);
}

}  // namespace

int main(int argc, char **argv) {
  g_root = bench_boot_in_temp_root("ui-shared-property", 64u << 20);
  g_hostPath = g_root + kDocPath;
  std::ofstream(g_hostPath, std::ios::binary) << MakeWaveDocument();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench_ratio_reporter reporter(PrintRatio);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  bench_shutdown_temp_root(g_root);
  return 0;
}
