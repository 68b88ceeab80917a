// Property documents against well-known XML and JSON libraries on the same
// generated documents (about 1 KB, 100 KB and 10 MB of XML), in one run:
// XML read against pugixml (DOM) and libxml2 (SAX), JSON read against
// RapidJSON and jsoncpp, compact binary read, writing in each encoding, and
// the memory a node takes against pugixml's.
#include <benchmark/benchmark.h>
#include <json/json.h>
#include <libxml/parser.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <malloc.h>

#include <cstring>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "kzm-heap.h"
#include "kzm-property.h"
#include "boot/desc-boot.h"
#include "heap/heap-boot.h"

namespace {

// Ten million nodes exceed the 65535 of a compact document: every document
// here is extended.
const uint32_t kFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND |
                        PROP_FLAG_MODE_EXTEND | 160;

// The heap, and the descriptors a memory read registers its input under.
void boot_heap() {
  static std::vector<uint64_t> memory(1 << 20);
  static const kzm_heap_config config = kzm_heap_plain_config(1, 0);
  static bool booted = kzm_heap_boot(&config, memory.data(), memory.size() * 8) == 0;
  static std::vector<uint64_t> descriptors(kzm_desc_memsize(16) / 8 + 1);
  static bool described = kzm_desc_boot(descriptors.data(), 16) != nullptr;
  (void)booted;
  (void)described;
}

struct Input {
  const std::string *data;
  size_t position;
};
Input g_input;

int32_t read_input(uint32_t, void *buffer, uint32_t size, void *) {
  size_t left = g_input.data->size() - g_input.position;
  size_t n = size < left ? size : left;
  std::memcpy(buffer, g_input.data->data() + g_input.position, n);
  g_input.position += n;
  return (int32_t)n;
}

std::string g_sink;

int32_t sink_write(uint32_t, const void *bytes, uint32_t size, void *) {
  g_sink.append(static_cast<const char *>(bytes), size);
  return (int32_t)size;
}

// A document in its own buffer.
struct Doc {
  std::vector<uint64_t> memory;
  property prop = nullptr;
  explicit Doc(size_t size) : memory(size / 8 + 1) {
    prop = property_create(kFlags, memory.data(), (uint32_t)size);
  }
};

// One item of a settings-like document: an attribute, a string, numbers
// and a small array.
void add_item(property prop, property_node root, int i) {
  property_node item = property_node_create(prop, root, PROP_TYPE_VOID, "item");
  std::string id = std::to_string(i);
  property_node_create(prop, item, PROP_TYPE_ATTR, "id@", id.c_str());
  std::string name = "entry number " + id + " <" + std::to_string(i * 7 % 1000) + ">";
  property_node_create(prop, item, PROP_TYPE_STR, "name", name.c_str());
  property_node_create(prop, item, PROP_TYPE_S32, "count", i * 31 - 5000);
  double ratio = i / 8.0;
  property_node_create(prop, item, PROP_TYPE_DOUBLE, "ratio", &ratio);
  const uint8_t flags[] = {(uint8_t)i, 1, 2, 3};
  property_node_create(prop, item, PROP_TYPE_ARRAY, "flags", (int)PROP_TYPE_U8, flags, 4);
}

std::string write_as(property prop, uint32_t format) {
  property_set_flag(prop, format, PROP_FLAG_BINARY | PROP_FLAG_JSON);
  g_sink.clear();
  property_part_write(prop, nullptr, sink_write, 0);
  return g_sink;
}

// The same document in the three encodings, with the buffer size it needs.
struct Encoded {
  std::string xml, json, binary;
  uint32_t doc_size = 0;
  uint32_t nodes = 0;
};

const Encoded &encoded(size_t xml_bytes) {
  static std::map<size_t, Encoded> cache;
  auto found = cache.find(xml_bytes);
  if (found != cache.end()) return found->second;
  boot_heap();
  const int per_item = 150;  // XML bytes of one item, about
  int items = (int)(xml_bytes / per_item) + 1;
  Doc doc((size_t)items * 600 + 4096);
  property_node root = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "doc");
  for (int i = 0; i < items; ++i) add_item(doc.prop, root, i);
  Encoded &e = cache[xml_bytes];
  e.xml = write_as(doc.prop, 0);
  e.json = write_as(doc.prop, PROP_FLAG_JSON);
  e.binary = write_as(doc.prop, PROP_FLAG_BINARY);
  g_input = {&e.xml, 0};
  e.doc_size = (uint32_t)property_read_query_memsize_long(read_input, 0, &e.nodes, nullptr,
                                                          nullptr);
  return e;
}

// XML size of the document of the running benchmark, from its name.
size_t g_document_bytes = 0;

// Reads bytes into a document sized by the query, once per iteration.
void read_kzm(benchmark::State &state, const std::string &bytes) {
  const Encoded &e = encoded(g_document_bytes);
  Doc doc(e.doc_size * 2);
  g_input = {&bytes, 0};
  property_read(doc.prop, nullptr, read_input, 0); // warm-up, like the rivals'
  for (auto _ : state) {
    g_input = {&bytes, 0};
    int32_t rc = property_read(doc.prop, nullptr, read_input, 0);
    if (rc < 0) {
      state.SkipWithError("read failed");
      break;
    }
    benchmark::DoNotOptimize(rc);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
  state.counters["nodes"] = e.nodes;
  state.counters["bytes_per_node"] = (double)e.doc_size / e.nodes;
}

// The XML text held whole in memory, as pugixml's buffer is: the reader
// reads it in place.
void BM_xml_read_kzm(benchmark::State &state) {
  const Encoded &e = encoded(g_document_bytes);
  Doc doc(e.doc_size * 2);
  const uint32_t size = (uint32_t)doc.memory.size() * 8;
  property_mem_read(e.xml.data(), (uint32_t)e.xml.size(), kFlags, doc.memory.data(), size);
  for (auto _ : state) {
    property prop =
        property_mem_read(e.xml.data(), (uint32_t)e.xml.size(), kFlags, doc.memory.data(), size);
    if (!prop) {
      state.SkipWithError("read failed");
      break;
    }
    benchmark::DoNotOptimize(prop);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)e.xml.size());
  state.counters["nodes"] = e.nodes;
  state.counters["bytes_per_node"] = (double)e.doc_size / e.nodes;
}

// The same text through a read callback, which the reader takes through
// its look-ahead ring.
void BM_xml_read_kzm_stream(benchmark::State &state) {
  read_kzm(state, encoded(g_document_bytes).xml);
}

void BM_json_read_kzm(benchmark::State &state) {
  read_kzm(state, encoded(g_document_bytes).json);
}

void BM_binary_read_kzm(benchmark::State &state) {
  read_kzm(state, encoded(g_document_bytes).binary);
}

// pugixml's allocations, counted for the memory a node takes.
size_t g_pugi_bytes = 0;

void *pugi_allocate(size_t size) {
  g_pugi_bytes += size;
  return std::malloc(size);
}

// Elements and attributes, as a document counts its nodes: the type
// attributes are no nodes there.
size_t pugi_nodes(pugi::xml_node node) {
  size_t n = 0;
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    n += 1 + pugi_nodes(child);
    for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute())
      n += std::strncmp(a.name(), "__", 2) != 0;
  }
  return n;
}

// One untimed parse before the timed ones grows the heap that the timed
// parses then reuse: a large document's first run would otherwise pay
// for fresh pages and, being long, stand alone as the result.
void warm_up_pugixml(const std::string &xml) {
  pugi::xml_document doc;
  doc.load_buffer(xml.data(), xml.size());
}

void BM_xml_read_pugixml(benchmark::State &state) {
  const std::string &xml = encoded(g_document_bytes).xml;
  pugi::set_memory_management_functions(pugi_allocate, std::free);
  size_t bytes = 0, nodes = 0;
  warm_up_pugixml(xml);
  for (auto _ : state) {
    g_pugi_bytes = 0;
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    if (!ok) {
      state.SkipWithError("pugixml failed");
      break;
    }
    bytes = g_pugi_bytes;
    state.PauseTiming();
    if (!nodes) nodes = pugi_nodes(doc);
    state.ResumeTiming();
  }
  pugi::set_memory_management_functions(std::malloc, std::free);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)xml.size());
  state.counters["nodes"] = (double)nodes;
  state.counters["bytes_per_node"] = nodes ? (double)bytes / nodes : 0;
}

struct SaxCounts {
  size_t elements = 0, text = 0;
};

void sax_start(void *user, const xmlChar *, const xmlChar **) {
  ++static_cast<SaxCounts *>(user)->elements;
}

void sax_characters(void *user, const xmlChar *, int length) {
  static_cast<SaxCounts *>(user)->text += (size_t)length;
}

void BM_xml_read_libxml2_sax(benchmark::State &state) {
  const std::string &xml = encoded(g_document_bytes).xml;
  xmlSAXHandler handler;
  std::memset(&handler, 0, sizeof handler);
  handler.startElement = sax_start;
  handler.characters = sax_characters;
  SaxCounts counts;
  for (auto _ : state) {
    counts = SaxCounts();
    if (xmlSAXUserParseMemory(&handler, &counts, xml.data(), (int)xml.size()) != 0) {
      state.SkipWithError("libxml2 failed");
      break;
    }
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)xml.size());
  state.counters["elements"] = (double)counts.elements;
}

void BM_json_read_rapidjson(benchmark::State &state) {
  const std::string &json = encoded(g_document_bytes).json;
  rapidjson::Document().Parse(json.data(), json.size()); // warm-up
  for (auto _ : state) {
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError()) {
      state.SkipWithError("rapidjson failed");
      break;
    }
    benchmark::DoNotOptimize(doc.MemberCount());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)json.size());
}

void BM_json_read_jsoncpp(benchmark::State &state) {
  const std::string &json = encoded(g_document_bytes).json;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  for (auto _ : state) {
    Json::Value root;
    std::string errors;
    if (!reader->parse(json.data(), json.data() + json.size(), &root, &errors)) {
      state.SkipWithError("jsoncpp failed");
      break;
    }
    benchmark::DoNotOptimize(root.size());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)json.size());
}

// Writes a document read from the XML text in the given encoding.
void write_kzm(benchmark::State &state, uint32_t format) {
  const Encoded &e = encoded(g_document_bytes);
  Doc doc(e.doc_size);
  g_input = {&e.xml, 0};
  if (property_read(doc.prop, nullptr, read_input, 0) < 0) {
    state.SkipWithError("read failed");
    return;
  }
  property_set_flag(doc.prop, format, PROP_FLAG_BINARY | PROP_FLAG_JSON);
  g_sink.reserve(e.xml.size() * 2);
  size_t written = 0;
  for (auto _ : state) {
    g_sink.clear();
    if (property_part_write(doc.prop, nullptr, sink_write, 0) < 0) {
      state.SkipWithError("write failed");
      break;
    }
    written = g_sink.size();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)written);
}

void BM_xml_write_kzm(benchmark::State &state) { write_kzm(state, 0); }
void BM_json_write_kzm(benchmark::State &state) { write_kzm(state, PROP_FLAG_JSON); }
void BM_binary_write_kzm(benchmark::State &state) { write_kzm(state, PROP_FLAG_BINARY); }

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void *data, size_t size) override {
    out.append(static_cast<const char *>(data), size);
  }
};

void BM_xml_write_pugixml(benchmark::State &state) {
  const std::string &xml = encoded(g_document_bytes).xml;
  pugi::xml_document doc;
  doc.load_buffer(xml.data(), xml.size());
  StringWriter writer;
  writer.out.reserve(xml.size() * 2);
  for (auto _ : state) {
    writer.out.clear();
    doc.save(writer, "", pugi::format_raw);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)writer.out.size());
}

void BM_json_write_rapidjson(benchmark::State &state) {
  const std::string &json = encoded(g_document_bytes).json;
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  size_t written = 0;
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    written = buffer.GetSize();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)written);
}

// pugixml reading the XML text of the document that the compact binary
// benchmark reads: the two count whole documents, since the same document
// takes fewer bytes in binary.
void BM_xml_documents_pugixml(benchmark::State &state) {
  const std::string &xml = encoded(g_document_bytes).xml;
  warm_up_pugixml(xml);
  for (auto _ : state) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) {
      state.SkipWithError("pugixml failed");
      break;
    }
  }
  state.SetItemsProcessed((int64_t)state.iterations());
}

void BM_binary_documents_kzm(benchmark::State &state) {
  const Encoded &e = encoded(g_document_bytes);
  Doc doc(e.doc_size * 2);
  g_input = {&e.binary, 0};
  property_read(doc.prop, nullptr, read_input, 0); // warm-up
  for (auto _ : state) {
    g_input = {&e.binary, 0};
    if (property_read(doc.prop, nullptr, read_input, 0) < 0) {
      state.SkipWithError("read failed");
      break;
    }
  }
  state.SetItemsProcessed((int64_t)state.iterations());
  state.counters["binary_bytes"] = (double)e.binary.size();
}

// Every benchmark is named path/size/implementation, so that each rival
// runs beside ours in the same program and the goal table can pair them.
struct Entry {
  const char *path;
  const char *impl;
  void (*run)(benchmark::State &);
};

const Entry kEntries[] = {
    {"xml_read", "kzm", BM_xml_read_kzm},
    {"xml_read", "kzm_stream", BM_xml_read_kzm_stream},
    {"xml_read", "pugixml", BM_xml_read_pugixml},
    {"xml_read", "libxml2_sax", BM_xml_read_libxml2_sax},
    {"json_read", "kzm", BM_json_read_kzm},
    {"json_read", "rapidjson", BM_json_read_rapidjson},
    {"json_read", "jsoncpp", BM_json_read_jsoncpp},
    {"binary_read", "kzm", BM_binary_read_kzm},
    {"binary_documents", "kzm", BM_binary_documents_kzm},
    {"binary_documents", "pugixml_xml", BM_xml_documents_pugixml},
    {"xml_write", "kzm", BM_xml_write_kzm},
    {"xml_write", "pugixml", BM_xml_write_pugixml},
    {"json_write", "kzm", BM_json_write_kzm},
    {"json_write", "rapidjson", BM_json_write_rapidjson},
    {"binary_write", "kzm", BM_binary_write_kzm},
};

const struct {
  const char *label;
  size_t bytes;
} kSizes[] = {{"1KB", 1 << 10}, {"100KB", 100 << 10}, {"10MB", 10 << 20}};

}  // namespace

int main(int argc, char **argv) {
  // Freed memory stays with the process, so that a rival that allocates
  // per document reuses it like our documents reuse their buffer, instead
  // of paying for fresh pages on every run.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  for (const Entry &entry : kEntries)
    for (const auto &size : kSizes) {
      std::string name = std::string(entry.path) + "/" + size.label + "/" + entry.impl;
      void (*run)(benchmark::State &) = entry.run;
      size_t bytes = size.bytes;
      benchmark::RegisterBenchmark(name.c_str(), [run, bytes](benchmark::State &state) {
        g_document_bytes = bytes;
        run(state);
      })->Unit(benchmark::kMicrosecond);
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
