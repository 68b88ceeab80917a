// The filters between a serialised document and the wire: LZ77 and the
// message cipher on the way out, their inverses on the way in.
#include <algorithm>
#include <cstring>
#include <string>

#include "kzm-cstream.h"
#include "ov3-core.h"
#include "wtrp.h"

namespace {
constexpr char kModule[] = "wtrp";
}

void wtrp_xfer_reset(wtrp_xfer_state *state, const wtrp_call *call) {
  state->send_host = call ? call->host_header : 0;
  state->send_pcbid = 0;
  state->compression = 0;
  state->cipher_level = 0;
  state->answered_204 = 0;
  state->meta_size = 0;
}

int32_t wtrp_lz77_apply(wtrp_buf *buf, int verbose, const char *module, const char *method,
                        bool deflate) {
  const char *direction = deflate ? "deflate" : "inflate";
  if (verbose) log_misc(kModule, "%s.%s: lz77(%s) used", module, method, direction);
  cstream *stream = cstream_create(deflate ? CSTREAM_KIND_LZ77_DEFLATE : CSTREAM_KIND_LZ77_INFLATE);
  if (!stream) return log_warning(kModule, "cstream_create(lz77 %s) failed", direction), -13;
  stream->in = wtrp_buf_data(buf);
  stream->in_left = buf->data_length > 0 ? buf->data_length : -1;
  stream->out = wtrp_buf_work(buf);
  stream->out_left = buf->capacity;
  uint8_t ended = cstream_operate(stream);
  if (verbose) log_misc(kModule, "cstream outbuf: %d/%d", (int)stream->out_left, (int)buf->capacity);
  if (!ended && stream->in_left <= 0) {
    stream->in = nullptr;
    stream->in_left = -1;
    ended = cstream_operate(stream);
  }
  bool complete = ended && stream->status == CSTREAM_STATUS_END;
  if (cstream_finish(stream) != 0 && complete) {
    log_warning(kModule, "cstream_finish() not end");
    complete = false;
  }
  buf->work_length = buf->capacity - stream->out_left;
  cstream_destroy(stream);
  return complete ? buf->work_length : -10;
}

int32_t wtrp_crypt_apply(wtrp_buf *buf, bool encipher, uint8_t level, wtrp_xfer_state *state) {
  const wtrp_crypt_ops *ops = wtrp_crypt_lookup(level);
  if (!ops) return log_misc(kModule, "unknown crypt level(%u)", (unsigned)level), -20;
  state->cipher_level = level;
  void *ctx = ops->create(level);
  if (!ctx) return log_misc(kModule, "comm: crypt new failed"), -13;
  if (encipher) {
    state->info_length = ops->make_id(ctx, state->info, sizeof state->info);
    ops->encrypt(ctx, wtrp_buf_data(buf), wtrp_buf_work(buf), buf->data_length);
  } else {
    ops->set_id(ctx, state->info, state->info_length);
    ops->decrypt(ctx, wtrp_buf_data(buf), wtrp_buf_work(buf), buf->data_length);
  }
  ops->destroy(ctx);
  buf->work_length = buf->data_length;
  return buf->data_length;
}

bool ov3_wtrp_document_request_filter_post(wtrp_buf *buf, int verbose, int plain,
                                           const char *module, const char *method, int compress,
                                           uint8_t level, int16_t *status,
                                           wtrp_xfer_state *state) {
  state->send_pcbid = 0;
  if (plain) {
    state->compression = -1;
  } else {
    state->compression = 0;
    if (compress == 1) {
      int32_t raw = buf->data_length;
      int32_t packed = wtrp_lz77_apply(buf, verbose, module, method, true);
      if (packed <= 0) {
        log_warning(kModule, "compression failed(%d)", (int)packed);
        if (status) *status = (int16_t)packed;
        return false;
      }
      if (verbose) log_misc(kModule, "%s.%s: compress size %d -> %d", module, method, (int)raw, (int)packed);
      if (packed < raw) {
        wtrp_buf_swap(buf);
        state->compression = 1;
      } else {
        log_misc(kModule, "compressed data is bigger than raw");
      }
    }
  }
  if (level) {
    int32_t rc = wtrp_crypt_apply(buf, true, level, state);
    if (rc < 0) {
      log_misc(kModule, "obfuscatoin failed(%d)", (int)rc);
      if (status) *status = (int16_t)rc;
      return false;
    }
    wtrp_buf_swap(buf);
  }
  return true;
}

bool ov3_wtrp_document_response_filter_pre(wtrp_buf *buf, int verbose, const char *module,
                                           const char *method, int16_t *status,
                                           wtrp_xfer_state *state) {
  if (state->cipher_level) {
    if (verbose) log_misc(kModule, "%s.%s: obfuscation(%u)", module, method, (unsigned)state->cipher_level);
    int32_t rc = wtrp_crypt_apply(buf, false, state->cipher_level, state);
    if (rc < 0) {
      if (status) *status = (int16_t)rc;
      return false;
    }
    wtrp_buf_swap(buf);
  }
  if (state->compression == 0 || state->compression == -1) {
    if (verbose) log_misc(kModule, "%s.%s: not compressed", module, method);
    return true;
  }
  if (state->compression != 1) {
    log_warning(kModule, "comm: unknown compress type %u", (unsigned)(uint8_t)state->compression);
    if (status) *status = -23;
    return false;
  }
  if (verbose) log_misc(kModule, "%s.%s: lz77 used", module, method);
  int32_t packed = buf->data_length;
  int32_t rc = wtrp_lz77_apply(buf, verbose, module, method, false);
  if (rc < 0) {
    log_warning(kModule, "comm: cstream_create(lz77 inflate) failed(%d)", (int)rc);
    if (status) *status = (int16_t)rc;
    return false;
  }
  if (verbose) log_misc(kModule, "%s.%s: decompress size %d -> %d", module, method, (int)packed, (int)rc);
  if (rc < packed) log_warning(kModule, "comm: compressed data is bigger than raw");
  wtrp_buf_swap(buf);
  return true;
}

void wtrp_doc_dump(property doc, const char *module, const char *method, bool receiving,
                   void *scratch, int32_t size) {
  uint32_t flags = property_set_flag(doc, 0, 0);
  bool binary = receiving ? property_mode_input_type(doc) == PROP_FLAG_BINARY
                          : (flags & PROP_FLAG_BINARY) != 0;
  uint32_t encoding = flags & PROP_FLAG_ENCODING;
  const char *name = encoding ? property_get_encode_name(encoding) : "none";
  if (name)
    log_misc(kModule, "%s.%s: %s fmt %s, enc %s", module, method, receiving ? "recv" : "send",
             binary ? "binary" : "text", name);
  else
    log_misc(kModule, "%s.%s: %s fmt %s, enc 0x%x", module, method, receiving ? "recv" : "send",
             binary ? "binary" : "text", (unsigned)encoding);
  property_node_stat stat{};
  property_node_query_stat(doc, nullptr, &stat);
  log_misc(kModule, "%s.%s: recv property size %d, node %d, bin %d", module, method,
           (int)property_query_size(doc), (int)stat.node_count, (int)stat.data_size);
  int32_t length = wtrp_text_write(doc, scratch, size);
  if (length < 0) {
    log_misc(kModule, "property_mem_write() failed(%x)", (unsigned)length);
    return;
  }
  std::string text = wtrp_mask_secrets(static_cast<const char *>(scratch), (size_t)length);
  for (size_t at = 0; at < text.size(); at += 128) {
    int piece = (int)std::min<size_t>(text.size() - at, 128);
    log_misc(kModule, "%s.%s: %.*s", module, method, piece, text.c_str() + at);
  }
}
