// pwio_host_configure: everything is checked and read before the layer
// changes, so a failed call leaves the old configuration running.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/layer.h"
#include "core/log.h"
#include "script/script-parse.h"

using namespace pwio;

namespace {

// A folder opens like a file but fails its first read; the stream's own
// read turns that into its bad state where the buffer iterator would throw.
bool read_file(const char *path, std::string *text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text->append(chunk, (size_t)in.gcount());
  return !in.bad();
}

bool parse_test_card(const char *hex, CardTap *card) {
  if (std::strlen(hex) != 16) return false;
  for (int i = 0; i < 8; ++i) {
    char pair[3] = {hex[2 * i], hex[2 * i + 1], 0};
    char *end;
    unsigned long value = std::strtoul(pair, &end, 16);
    if (*end != 0 || !std::isxdigit(static_cast<unsigned char>(pair[0]))) return false;
    card->uid[i] = static_cast<uint8_t>(value);
  }
  return true;
}

bool valid_statuses(const pwio_host_config &c) {
  if (c.begin_status_count < 0 || c.begin_status_count > PWIO_MAX_BEGIN_STATUSES) return false;
  for (int i = 0; i < c.begin_status_count; ++i) {
    if (c.begin_statuses[i] < 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int pwio_host_configure(const pwio_host_config *config) {
  if (!config || config->backend < PWIO_BACKEND_SDL || config->backend > PWIO_BACKEND_ABSENT ||
      config->uid_answer_delay < 0 ||
      !valid_statuses(*config)) {
    return PWIO_ERR_ARGUMENT;
  }
  CardTap card = {};
  if (config->test_card && !parse_test_card(config->test_card, &card)) {
    log_line(config->log, "test card setting refused: not 16 hexadecimal digits");
    return PWIO_ERR_ARGUMENT;
  }
  if (config->backend == PWIO_BACKEND_SCRIPT && !config->script_path) return PWIO_ERR_ARGUMENT;
  std::vector<ScriptEvent> events;
  if (config->backend == PWIO_BACKEND_SCRIPT) {
    std::string script;
    if (!read_file(config->script_path, &script)) {
      log_line(config->log, "script %s is not a readable file", config->script_path);
      return PWIO_ERR_OPEN;
    }
    // Single broken lines are skipped; a script of nothing but broken
    // lines is not a script at all.
    int first_bad = 0;
    events = script_parse(script.data(), script.size(), config->log, &first_bad);
    if (events.empty() && first_bad > 0) {
      log_line(config->log, "script %s: no line parses (the first bad one is line %d)", config->script_path,
               first_bad);
      return PWIO_ERR_SCRIPT;
    }
  }

  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  Trace trace = {};
  if (config->trace_path && !trace_open(&trace, config->trace_path)) {
    log_line(config->log, "trace %s does not open", config->trace_path);
    return PWIO_ERR_OPEN;
  }
  layer_reset(l);
  l.trace = trace;
  l.backend = config->backend;
  l.log = config->log;
  l.keyboard = config->keyboard;
  if (config->begin_status_count > 0) {
    l.begin_statuses.assign(config->begin_statuses,
                            config->begin_statuses + config->begin_status_count);
  }
  l.uid_answer_delay = config->uid_answer_delay;
  if (config->test_card) {
    card.felica = config->test_card_felica != 0;
    l.test_card = card;
  }
  if (config->key_map) keymap_parse(&l.map, config->key_map, std::strlen(config->key_map), l.log);
  if (l.backend == PWIO_BACKEND_SCRIPT) {
    script_player_load(&l.script, std::move(events));
  }
  return PWIO_OK;
}

extern "C" int pwio_host_script_add(const char *lines) {
  if (!lines) return PWIO_ERR_ARGUMENT;
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.backend != PWIO_BACKEND_SCRIPT) return PWIO_ERR_ARGUMENT;
  int first_bad = 0;
  std::vector<ScriptEvent> events = script_parse(lines, std::strlen(lines), l.log, &first_bad);
  if (first_bad > 0) return PWIO_ERR_SCRIPT;
  // This frame's lines are applied once a frame: the next frame that
  // takes any is this one until then, the following one after.
  const uint32_t next = l.frame + (l.script_advanced ? 1u : 0u);
  for (ScriptEvent &event : events) event.frame += next;
  script_player_add(&l.script, events);
  return PWIO_OK;
}

extern "C" int pwio_host_script_lines_left(void) {
  Layer &l = layer();
  std::lock_guard<std::mutex> lock(l.mutex);
  if (l.backend != PWIO_BACKEND_SCRIPT) return PWIO_ERR_ARGUMENT;
  return static_cast<int>(l.script.events.size() - l.script.next);
}
