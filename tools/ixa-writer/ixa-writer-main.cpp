// ixa-writer: writes animation data from a movie description, a property
// document (XML, JSON or binary, told from the content) such as
//
//   <movie name="title" bounds="0 640 0 480" frame_rate="60" scramble="1">
//     <export id="1" name="Logo"/>
//     <import source="common"><character id="9" name="coin"/></import>
//     <timeline>
//       <label frame="0" name="intro"/>
//       <frame>
//         <bitmap id="1" width="64" height="32" image="logo.png"/>
//         <place depth="1" id="1" name="logo" translate="200 400"/>
//       </frame>
//       <frame><remove depth="1"/></frame>
//     </timeline>
//   </movie>
//
// Movie attributes: name, content_version, version, flags, bounds (x min,
// x max, y min, y max), frame_rate, fixed_rate, background, scale
// (numerator, denominator), bytecode_count, scramble. Movie entries:
// export, symbol (id, name), import (source) with character (id, name),
// extra and bytecode (hex bytes), damage (hex bytes written over the data
// at `at` from the start of `from`: block, timeline, exports, imports or
// strings; for test data), one timeline. Timeline entries: label
// (frame, name, array_frame: the frame the label-at-frame lookup matches,
// written to the timeline's frame array), script_label, scene (frame,
// name) and frame, whose children are the
// frame's tags: place, remove (depth), sprite (id, offset; one timeline
// inside), bitmap (id, width, height, image), shape (id, bounds), grid
// (sprite, rect) and tag (code; hex body). Any tag takes long="1" for the
// long framing. A place tag's optional fields set their own flags: id,
// ratio, name, clip_depth, blend, scale, skew, translate, colour_mul,
// colour_add, packed_mul, packed_add, offset, offset_z, place_word,
// short_scale, short_skew, class, z, matrix3, filter_entry; flags and
// extended add bits of their own. The same description always gives the
// same bytes.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "ixa-writer-description.h"
#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-printf.h"
#include "memory-document.h"

namespace {

constexpr size_t kHeapBytes = 8u << 20;
constexpr uint32_t kDocumentFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE |
                                    PROP_FLAG_APPEND | PROP_FLAG_LOG_ERROR;

struct options {
  std::string input, output, swap_list;
};

void usage(FILE *out) {
  fprintf(out,
          "usage: ixa-writer [--other-order SWAPLIST] DESCRIPTION OUTPUT\n"
          "Writes the animation data a movie description (a property document)\n"
          "describes.\n"
          "  --other-order SWAPLIST  write the data in the other byte order and its\n"
          "                          swap list (16-bit entries, ended by 0) to SWAPLIST\n");
}

// 1 when the arguments are good, 0 after --help, -1 on an error.
int parse_options(int argc, char **argv, options *opt) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return usage(stdout), 0;
    if (arg == "--other-order" && i + 1 < argc && argv[i + 1][0]) opt->swap_list = argv[++i];
    else if (!arg.empty() && arg[0] != '-') files.push_back(arg);
    else return -1;
  }
  if (files.size() != 2) return -1;
  opt->input = files[0];
  opt->output = files[1];
  return 1;
}

std::string error_text(int32_t code) {
  log_ctl(nullptr, LOG_CTL_FLUSH);
  char text[96];
  std_snprintf(text, sizeof text, "%{errstr} (%08x)", code, (uint32_t)code);
  return text;
}

// Each output goes to a name beside its own first; both are renamed only
// once both are written, so a failure leaves neither.
std::string part_name(const std::string &path) { return path + ".part"; }

bool store(const std::string &path, const void *bytes, size_t size) {
  FILE *out = fopen(part_name(path).c_str(), "wb");
  bool ok = out && fwrite(bytes, 1, size, out) == size;
  if (out && fclose(out) != 0) ok = false;
  if (!ok) {
    fprintf(stderr, "ixa-writer: cannot write %s: %s\n", path.c_str(), strerror(errno));
    remove(part_name(path).c_str());
  }
  return ok;
}

bool publish(const std::string &path) {
  if (rename(part_name(path).c_str(), path.c_str()) == 0) return true;
  fprintf(stderr, "ixa-writer: cannot write %s: %s\n", path.c_str(), strerror(errno));
  remove(part_name(path).c_str());
  return false;
}

int write_movie(const options &opt, property_node root) {
  ixaw::Strings strings;
  ixaw::Movie movie;
  ixaw::Written written;
  try {
    ixaw::read_description(root, &movie, &strings);
    written = ixaw::write(movie, strings, opt.swap_list.empty() ? ixaw::Order::Native : ixaw::Order::Other);
  } catch (const ixaw::DescriptionError &e) {
    fprintf(stderr, "ixa-writer: %s: %s: %s\n", opt.input.c_str(), e.where.c_str(), e.what());
    return 1;
  } catch (const std::exception &e) {
    fprintf(stderr, "ixa-writer: %s: cannot write the movie: %s\n", opt.input.c_str(), e.what());
    return 1;
  }
  bool swap = !opt.swap_list.empty();
  if (!store(opt.output, written.data.data(), written.data.size())) return 1;
  if (swap && !store(opt.swap_list, written.swap.data(), 2 * written.swap.size())) {
    remove(part_name(opt.output).c_str());
    return 1;
  }
  if (swap && !publish(opt.swap_list)) {
    remove(part_name(opt.output).c_str());
    return 1;
  }
  return publish(opt.output) ? 0 : 1;
}

int read_and_write(const options &opt) {
  std::string bytes;
  // The document reader sizes its memory in 32 bits.
  int error = host_file_read(opt.input.c_str(), INT32_MAX, &bytes);
  if (error) {
    fprintf(stderr, "ixa-writer: cannot read %s: %s\n", opt.input.c_str(), strerror(error));
    return 1;
  }
  memory_document doc;
  int32_t rc = memory_document_read(bytes.data(), bytes.size(), kDocumentFlags, &doc);
  if (rc < 0) {
    fprintf(stderr, "ixa-writer: %s: cannot read the document: %s\n", opt.input.c_str(), error_text(rc).c_str());
    return 1;
  }
  property_node root = property_search(doc.prop, nullptr, "/");
  if (!root) {
    fprintf(stderr, "ixa-writer: %s: the document is empty\n", opt.input.c_str());
    return 1;
  }
  return write_movie(opt, root);
}

void write_to_stderr(const void *data, uint32_t size, void *) { fwrite(data, 1, size, stderr); }

// Warnings only, no log file, vexlo or network log.
int boot_and_run(const options &opt) {
  memory_document settings;
  settings.memory.assign(1024, 0);
  settings.prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, settings.memory.data(),
                                  (uint32_t)(settings.memory.size() * 8));
  property_node_create(settings.prop, nullptr, PROP_TYPE_STR, "config/log/level", "warning");
  property_node_create(settings.prop, nullptr, PROP_TYPE_BOOL, "config/log/file/enable", 0);
  property_node_create(settings.prop, nullptr, PROP_TYPE_BOOL, "config/log/vexlo/enable", 0);
  property_node_create(settings.prop, nullptr, PROP_TYPE_BOOL, "config/log/enable_netlog", 0);
  std::vector<uint64_t> heap(kHeapBytes / 8);
  kzm_boot_mini(property_search(settings.prop, nullptr, "/config"), heap.data(), (int32_t)kHeapBytes, nullptr,
                write_to_stderr, nullptr);
  int rc = read_and_write(opt);
  kzm_shutdown();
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
  return boot_and_run(opt);
}
