// The script XML class against pugixml and libxml2 on the same generated
// texts (about 1 KB and 100 KB), in one run: a text parsed into a document
// and written back out (the class's constructor and toXMLString, pugixml's
// load_buffer and save, libxml2's xmlReadMemory and xmlDocDumpMemory).
// The class parses into an own document of a fixed size, which holds far
// less than 100 KB of text: the 100 KB case is 100 KB of entries cut into
// the largest documents of whole entries that the class holds, and every
// library parses and writes those same documents.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdlib>
#include <pugixml.hpp>
#include <string>
#include <vector>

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

// A menu of entries numbered from `*next` on, with attributes and typed
// values, until the text is `bytes` long; `*next` moves past them.
std::string make_text(size_t bytes, int *next) {
  std::string text = "<menu>";
  for (; text.size() < bytes; (*next)++) {
    std::string n = std::to_string(*next);
    text += "<item id=\"" + n + "\" kind=\"k" + n + "\"><name __type=\"str\">entry " + n +
            "</name><price __type=\"s32\">" + n + "00</price></item>";
  }
  return text + "</menu>";
}

bool class_holds(const std::string &text) {
  ixa_xml *xml = ixa_xml_new();
  ixa_xml_parse(xml, text.c_str());
  bool held = xml->node != nullptr;
  ixa_object_delete(&xml->header);
  return held;
}

// `total` bytes of entries as documents of about `chunk` bytes each.
std::vector<std::string> cut(size_t total, size_t chunk) {
  std::vector<std::string> texts;
  size_t bytes = 0;
  for (int next = 0; bytes < total;) {
    texts.push_back(make_text(std::min(chunk, total - bytes), &next));
    bytes += texts.back().size();
  }
  return texts;
}

// The largest chunks, in steps of 512 bytes, that the class holds all of.
std::vector<std::string> cut_to_fit(size_t total) {
  size_t chunk = 512;
  while (chunk < total) {
    int next = 0;
    if (!class_holds(make_text(chunk + 512, &next))) break;
    chunk += 512;
  }
  for (; chunk > 512; chunk -= 512) {
    std::vector<std::string> texts = cut(total, chunk);
    bool all = true;
    for (const std::string &t : texts) all = all && class_holds(t);
    if (all) return texts;
  }
  return cut(total, 512);
}

const std::vector<std::string> &texts_of(int64_t kb) {
  boot();
  static const std::vector<std::string> small = cut(1024, 1024), large = cut_to_fit(100 * 1024);
  return kb == 1 ? small : large;
}

int64_t bytes_of(const std::vector<std::string> &texts) {
  int64_t bytes = 0;
  for (const std::string &t : texts) bytes += (int64_t)t.size();
  return bytes;
}

void label(benchmark::State &state, const std::vector<std::string> &texts) {
  state.SetLabel(std::to_string(texts.size()) + " documents");
  state.SetBytesProcessed((int64_t)state.iterations() * bytes_of(texts));
}

void BM_xml_class(benchmark::State &state) {
  const std::vector<std::string> &texts = texts_of(state.range(0));
  for (auto _ : state) {
    for (const std::string &text : texts) {
      ixa_xml *xml = ixa_xml_new();
      ixa_xml_parse(xml, text.c_str());
      if (!xml->node) {
        ixa_object_delete(&xml->header);
        state.SkipWithError("a document does not fit the class's own document");
        return;
      }
      char *out = ixa_xml_to_xml_string(xml, 0);
      benchmark::DoNotOptimize(out);
      ixa_free(out);
      ixa_object_delete(&xml->header);
    }
  }
  label(state, texts);
}

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void *data, size_t size) override { out.append(static_cast<const char *>(data), size); }
};

void BM_pugixml(benchmark::State &state) {
  const std::vector<std::string> &texts = texts_of(state.range(0));
  for (auto _ : state) {
    for (const std::string &text : texts) {
      pugi::xml_document doc;
      if (!doc.load_buffer(text.data(), text.size())) {
        state.SkipWithError("pugixml failed");
        return;
      }
      StringWriter writer;
      doc.save(writer, "", pugi::format_raw);
      benchmark::DoNotOptimize(writer.out.data());
    }
  }
  label(state, texts);
}

void BM_libxml2(benchmark::State &state) {
  const std::vector<std::string> &texts = texts_of(state.range(0));
  for (auto _ : state) {
    for (const std::string &text : texts) {
      xmlDocPtr doc = xmlReadMemory(text.data(), (int)text.size(), nullptr, nullptr, XML_PARSE_NONET);
      if (!doc) {
        state.SkipWithError("libxml2 failed");
        return;
      }
      xmlChar *out = nullptr;
      int size = 0;
      xmlDocDumpMemory(doc, &out, &size);
      benchmark::DoNotOptimize(out);
      xmlFree(out);
      xmlFreeDoc(doc);
    }
  }
  label(state, texts);
}

}  // namespace

BENCHMARK(BM_xml_class)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pugixml)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_libxml2)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
