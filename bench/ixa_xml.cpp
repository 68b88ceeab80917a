// The script XML class against pugixml and libxml2 on the same generated
// texts (about 1 KB and 100 KB), in one run: a text parsed into a document
// and written back out (the class's constructor and toXMLString, pugixml's
// load_buffer and save, libxml2's xmlReadMemory and xmlDocDumpMemory).
// The class parses into its own fixed-size document; a text that does not
// fit is reported as an error of that size, not timed.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <pugixml.hpp>
#include <string>

#include "ixa-allocator.h"
#include "ixa-bench-boot.h"
#include "ixa-script.h"
#include "ixa-xml.h"
#include "kzm-boot.h"

namespace {

void boot() {
  static bool booted = [] {
    static char heap[16u << 20];
    kzm_boot_mini(nullptr, heap, (int32_t)sizeof heap, nullptr, [](const void *, uint32_t, void *) {},
                  nullptr);
    static ixa_render_params params = {};
    ixa_bench_boot_heap(&params);
    ixa_allocator_system_init();
    ixa_variant_init();
    ixa_script_init();
    return true;
  }();
  (void)booted;
}

// Menu entries with attributes and typed values until the text is `bytes`
// long.
std::string make_text(size_t bytes) {
  std::string text = "<menu>";
  for (int i = 0; text.size() < bytes; i++) {
    std::string n = std::to_string(i);
    text += "<item id=\"" + n + "\" kind=\"k" + n + "\"><name __type=\"str\">entry " + n +
            "</name><price __type=\"s32\">" + n + "00</price></item>";
  }
  return text + "</menu>";
}

const std::string &text_of(int64_t kb) {
  static const std::string small = make_text(1024), large = make_text(100 * 1024);
  return kb == 1 ? small : large;
}

void BM_xml_class(benchmark::State &state) {
  boot();
  const std::string &text = text_of(state.range(0));
  for (auto _ : state) {
    ixa_xml *xml = ixa_xml_new();
    ixa_xml_parse(xml, text.c_str());
    if (!xml->node) {
      ixa_object_delete(&xml->header);
      state.SkipWithError("does not fit the class's own document of 57976 bytes");
      break;
    }
    char *out = ixa_xml_to_xml_string(xml, 0);
    benchmark::DoNotOptimize(out);
    ixa_free(out);
    ixa_object_delete(&xml->header);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void *data, size_t size) override { out.append(static_cast<const char *>(data), size); }
};

void BM_pugixml(benchmark::State &state) {
  const std::string &text = text_of(state.range(0));
  for (auto _ : state) {
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) {
      state.SkipWithError("pugixml failed");
      break;
    }
    StringWriter writer;
    doc.save(writer, "", pugi::format_raw);
    benchmark::DoNotOptimize(writer.out.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}

void BM_libxml2(benchmark::State &state) {
  const std::string &text = text_of(state.range(0));
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(text.data(), (int)text.size(), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc) {
      state.SkipWithError("libxml2 failed");
      break;
    }
    xmlChar *out = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc, &out, &size);
    benchmark::DoNotOptimize(out);
    xmlFree(out);
    xmlFreeDoc(doc);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
}

}  // namespace

BENCHMARK(BM_xml_class)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pugixml)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_libxml2)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
