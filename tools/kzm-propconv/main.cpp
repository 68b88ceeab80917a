// kzm-propconv: reads a property document in any of its three encodings
// (compact binary, XML, JSON, told from the content) and writes it, or one
// node of it, in the encoding asked for. Operators use it to read the
// system's stored documents and to turn edited text back into binary.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-error.h"
#include "kzm-log.h"
#include "kzm-printf.h"
#include "kzm-property.h"
#include "memory-document.h"

namespace {

constexpr size_t kMinHeapBytes = 4u << 20;
constexpr size_t kMaxHeapBytes = 0x7ff00000;
constexpr size_t kMaxInputBytes = 0x3ff00000;
constexpr uint32_t kBaseFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE |
                                PROP_FLAG_LOG_ERROR;

struct options {
  uint32_t format = 0;  // output format flag: 0 XML, PROP_FLAG_BINARY, PROP_FLAG_JSON
  bool extend = false;
  bool append = false;
  std::string path;  // node to print, empty for the whole document
  std::string output;  // empty: standard output
  std::string input;
};

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-propconv [--to xml|json|binary] [--extend] [--append]\n"
               "                    [--path NODEPATH] [-o OUT] IN\n"
               "Reads a property document (compact binary, XML or JSON, told from the\n"
               "content) and writes it in another encoding.\n"
               "  --to FORMAT      output encoding: xml (default), json or binary\n"
               "  --extend         extended node names (up to 4096 bytes, also '-' and '.');\n"
               "                   chosen by itself for an extended binary document\n"
               "  --append         allow sibling nodes of the same name\n"
               "  --path NODEPATH  write only that node's subtree; a node without children\n"
               "                   and attributes, or an attribute, prints its value text\n"
               "  -o OUT           write to OUT instead of standard output\n"
               "  IN               input file, or - for standard input\n");
}

bool parse_format(const std::string &name, uint32_t *format) {
  if (name == "xml") *format = 0;
  else if (name == "json") *format = PROP_FLAG_JSON;
  else if (name == "binary") *format = PROP_FLAG_BINARY;
  else return false;
  return true;
}

// 1 when the arguments are good, 0 after --help, -1 on an error.
int parse_options(int argc, char **argv, options *opt) {
  bool have_input = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--help" || arg == "-h") return usage(stdout), 0;
    if (arg == "--extend") {
      opt->extend = true;
    } else if (arg == "--append") {
      opt->append = true;
    } else if (arg == "--to" && has_value) {
      if (!parse_format(argv[++i], &opt->format)) return -1;
    } else if (arg == "--path" && has_value && argv[i + 1][0]) {
      opt->path = argv[++i];
    } else if (arg == "-o" && has_value && argv[i + 1][0]) {
      opt->output = argv[++i];
    } else if (!have_input && (arg == "-" || (!arg.empty() && arg[0] != '-'))) {
      opt->input = arg;
      have_input = true;
    } else {
      return -1;
    }
  }
  return have_input ? 1 : -1;
}

bool read_all(FILE *in, std::string *bytes) {
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes->append(chunk, n);
  return !std::ferror(in);
}

bool load_input(const std::string &name, std::string *bytes) {
  if (name == "-") return read_all(stdin, bytes);
  FILE *in = std::fopen(name.c_str(), "rb");
  if (!in) return false;
  bool ok = read_all(in, bytes);
  std::fclose(in);
  return ok;
}

std::string g_output;

int32_t collect_output(uint32_t, const void *bytes, uint32_t size, void *) {
  g_output.append(static_cast<const char *>(bytes), size);
  return (int32_t)size;
}

// The library's own line on the failure (logged through the writer
// thread) comes first, then the summary.
std::string error_text(int32_t code) {
  log_ctl(nullptr, LOG_CTL_FLUSH);
  char text[96];
  std_snprintf(text, sizeof text, "%{errstr} (%08x)", code, (uint32_t)code);
  return text;
}

// An extended-mode binary document says so in its magic; its compact
// reader would refuse it.
bool is_extended_binary(const std::string &bytes) {
  return bytes.size() >= 2 && (uint8_t)bytes[0] == 0xa0 &&
         ((uint8_t)bytes[1] == 0x45 || (uint8_t)bytes[1] == 0x46);
}

// Reads the document; false after a message on stderr.
bool read_document(const options &opt, const std::string &bytes, memory_document *doc) {
  bool extend = opt.extend || is_extended_binary(bytes);
  uint32_t flags = kBaseFlags | (extend ? PROP_FLAG_MODE_EXTEND : 0) |
                   (opt.append ? PROP_FLAG_APPEND : 0);
  int32_t rc = memory_document_read(bytes.data(), bytes.size(), flags, doc);
  if (rc < 0) {
    const char *name = opt.input == "-" ? "standard input" : opt.input.c_str();
    std::fprintf(stderr, "kzm-propconv: %s: cannot read the document: %s\n", name,
                 error_text(rc).c_str());
    uint32_t code = KZM_ERROR_CODE(rc);
    if (!opt.append && (code == KZM_PROP_XML_DUPNODE || code == KZM_PROP_BIN_DUPNODE || code == KZM_PROP_NODE_DUPNODE))
      std::fprintf(stderr, "kzm-propconv: %s repeats a node of one name under one parent; --append reads it\n",
                   name);
    return false;
  }
  return true;
}

// Undoes the "&#N;" escapes, the only ones the XML writer makes.
std::string unescape(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t end = text.compare(i, 2, "&#") == 0 ? text.find(';', i) : std::string::npos;
    if (end == std::string::npos) {
      out += text[i];
      continue;
    }
    out += (char)std::strtoul(text.c_str() + i + 2, nullptr, 10);
    i = end;
  }
  return out;
}

// A leaf's value in its text form: the node written as untyped XML
// without header is "<name>text</name>".
bool leaf_text(property prop, property_node node, std::string *text) {
  if (property_node_type(node) == PROP_TYPE_ATTR) {
    const char *value = static_cast<const char *>(property_node_refdata(node));
    *text = value ? value : "";
    return true;
  }
  uint32_t saved = property_set_flag(prop, 0, 0);
  property_set_flag(prop, PROP_FLAG_XML_NO_HEADER | PROP_FLAG_XML_NO_TYPE,
                    PROP_FLAG_BINARY | PROP_FLAG_JSON);
  g_output.clear();
  int32_t rc = property_part_write(prop, node, collect_output, 0);
  property_set_flag(prop, saved, ~saved);
  size_t open = g_output.find('>'), close = g_output.rfind("</");
  if (rc < 0 || open == std::string::npos || close == std::string::npos || close < open)
    return false;
  *text = unescape(g_output.substr(open + 1, close - open - 1)) + "\n";
  return true;
}

bool is_leaf(property_node node) {
  return property_node_type(node) == PROP_TYPE_ATTR ||
         (!property_node_has(node, PROP_HAS_CHILDREN) &&
          !property_node_has(node, PROP_HAS_ATTRIBUTES));
}

// The output bytes; false after a message on stderr.
bool convert(const options &opt, memory_document *doc, std::string *out) {
  property_node node = nullptr;
  if (!opt.path.empty()) {
    node = property_search(doc->prop, nullptr, opt.path.c_str());
    if (!node) {
      std::fprintf(stderr, "kzm-propconv: no node '%s' in the document\n", opt.path.c_str());
      return false;
    }
    if (is_leaf(node)) {
      if (leaf_text(doc->prop, node, out)) return true;
      std::fprintf(stderr, "kzm-propconv: cannot write the value of '%s'\n", opt.path.c_str());
      return false;
    }
  }
  property_set_flag(doc->prop, opt.format, PROP_FLAG_BINARY | PROP_FLAG_JSON);
  g_output.clear();
  int32_t rc = property_part_write(doc->prop, node, collect_output, 0);
  if (rc < 0) {
    std::fprintf(stderr, "kzm-propconv: cannot write the document: %s\n", error_text(rc).c_str());
    return false;
  }
  out->swap(g_output);
  // A terminal gets its XML line ended; files and pipes get the exact bytes.
  if (opt.format == 0 && opt.output.empty() && isatty(STDOUT_FILENO)) *out += '\n';
  return true;
}

// A file is written beside its name and renamed, so a failed write leaves
// no half document.
bool store_output(const std::string &name, const std::string &bytes) {
  std::string temporary = name + ".part";
  FILE *out = name.empty() ? stdout : std::fopen(temporary.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "kzm-propconv: cannot write %s: %s\n", name.c_str(),
                 std::strerror(errno));
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = (out == stdout ? std::fflush(out) : std::fclose(out)) == 0 && ok;
  if (out != stdout) {
    ok = ok && std::rename(temporary.c_str(), name.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
  }
  if (!ok) std::fprintf(stderr, "kzm-propconv: write error on %s\n",
                        name.empty() ? "standard output" : name.c_str());
  return ok;
}

void write_to_stderr(const void *data, uint32_t size, void *) {
  std::fwrite(data, 1, size, stderr);
}

// The boot settings of a short-lived tool: warnings only, and no log file,
// vexlo or network log.
memory_document boot_settings() {
  memory_document doc;
  doc.memory.assign(1024, 0);
  doc.prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                             doc.memory.data(), (uint32_t)(doc.memory.size() * 8));
  property_node_create(doc.prop, nullptr, PROP_TYPE_STR, "config/log/level", "warning");
  property_node_create(doc.prop, nullptr, PROP_TYPE_BOOL, "config/log/file/enable", 0);
  property_node_create(doc.prop, nullptr, PROP_TYPE_BOOL, "config/log/vexlo/enable", 0);
  property_node_create(doc.prop, nullptr, PROP_TYPE_BOOL, "config/log/enable_netlog", 0);
  return doc;
}

int convert_bytes(const options &opt, const std::string &bytes) {
  memory_document doc;
  std::string out;
  if (!read_document(opt, bytes, &doc) || !convert(opt, &doc, &out)) return 1;
  return store_output(opt.output, out) ? 0 : 1;
}

// The boot clears its whole heap block: the block grows with the input
// only, for the values the JSON reader stages there.
size_t heap_bytes_for(size_t input_bytes) {
  size_t bytes = kMinHeapBytes + 2 * input_bytes;
  return bytes < kMaxHeapBytes ? bytes : kMaxHeapBytes;
}

// The JSON reader stages values on the global heap: the library must be up.
int boot_and_convert(const options &opt, const std::string &bytes) {
  size_t heap_bytes = heap_bytes_for(bytes.size());
  void *heap = mmap(nullptr, heap_bytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    std::fprintf(stderr, "kzm-propconv: cannot map the heap: %s\n", std::strerror(errno));
    return 1;
  }
  memory_document settings = boot_settings();
  kzm_boot_mini(property_search(settings.prop, nullptr, "/config"), heap, (int32_t)heap_bytes,
                nullptr, write_to_stderr, nullptr);
  int rc = convert_bytes(opt, bytes);
  kzm_shutdown();
  munmap(heap, heap_bytes);
  return rc;
}

}  // namespace

int main(int argc, char **argv) {
  options opt;
  int parsed = parse_options(argc, argv, &opt);
  if (parsed <= 0) {
    if (parsed < 0) usage(stderr);
    return parsed < 0 ? 2 : 0;
  }
  std::string bytes;
  if (!load_input(opt.input, &bytes)) {
    std::fprintf(stderr, "kzm-propconv: cannot read %s: %s\n", opt.input.c_str(),
                 std::strerror(errno));
    return 1;
  }
  if (bytes.size() > kMaxInputBytes) {
    std::fprintf(stderr, "kzm-propconv: %s: too large\n", opt.input.c_str());
    return 1;
  }
  return boot_and_convert(opt, bytes);
}
