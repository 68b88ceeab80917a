// Queuing texts and drawing them. A queued text keeps its laid-out
// commands in the frame's command buffer; the draw hook of a level builds
// ten vertices per glyph (a strip whose repeated first and last vertices
// join neighbouring quads, and whose doubled middle row lets the upper and
// lower bands differ at the same edge) and sends consecutive texts of one
// clip box and colour in one draw.
#include <algorithm>
#include <cstring>

#include "fontset/fontset.h"
#include "kzm-log.h"
#include "tl2d-render.h"

namespace {

// Shared by all font sets and read when a level is drawn, not when a text is queued.
bool g_separateAlpha = false;

// Colours are compared in whole steps of 1/255, cut down: 0.5 gives 127.5 and 0.501 gives 127.755,
// both 127, so such texts share a batch. The batch is then drawn with the colours of its last
// text.
bool SameLook(const QueuedText &a, const QueuedText &b) {
  if (std::memcmp(a.clip, b.clip, sizeof(a.clip)) != 0) return false;
  for (int i = 0; i < 4; i++) {
    if (static_cast<int>(a.multiply[i] * 255) != static_cast<int>(b.multiply[i] * 255)) return false;
    if (static_cast<int>(a.add[i] * 255) != static_cast<int>(b.add[i] * 255)) return false;
  }
  return true;
}

}  // namespace

void SetFontSeparateAlpha(bool on) { g_separateAlpha = on; }

// Lays the text out and makes its chips at once, but draws nothing; the hook of the level equal to
// priority does that later. A bad priority is turned away before layout and uses no command room.
void FontSet::DrawText(float x, float y, int32_t priority, const char *text, const int32_t *clip,
                       float scaleX, float scaleY, const float multiply[4], const float add[4],
                       float rotation, int32_t horizontalAnchor, int32_t verticalAnchor) {
  if (!valid_ || priority < 0 || priority > kFontSetMaxPriority) return;
  RECT box = {};
  int32_t count = Parse(text, &box, nullptr);
  QueuedTexts &texts = *texts_;
  // Once kFontSetMaxTexts are queued, further texts are dropped without a log entry, though by
  // then they have been laid out.
  if (texts.used < kFontSetMaxTexts) {
    int32_t index = texts.used++;
    QueuedText &entry = texts.entries[index];
    entry.scaleX = scaleX;
    entry.scaleY = scaleY;
    entry.rotation = rotation;
    AnchorText(&entry, box, horizontalAnchor, verticalAnchor, x, y);
    std::memcpy(entry.multiply, multiply, sizeof(entry.multiply));
    std::memcpy(entry.add, add, sizeof(entry.add));
    // The clip is x, y, width and height. Null is stored as four zeros, which FlushBatch reads as
    // no clipping.
    if (clip != nullptr) {
      std::memcpy(entry.clip, clip, sizeof(entry.clip));
    } else {
      std::memset(entry.clip, 0, sizeof(entry.clip));
    }
    // Parse wrote the commands from commandsUsed_ on, so this start must be recorded before the
    // count is added below.
    entry.firstCommand = commandsUsed_;
    entry.commandCount = count;
    // Each priority has a list linked by index and ended by -1, and appending at the tail keeps
    // the order of the calls. If texts 0 and 2 have priority 5 and text 1 has priority 3, head[5]
    // is 0, next[0] is 2 and tail[5] is 2.
    texts.next[index] = -1;
    if (texts.head[priority] < 0) {
      texts.head[priority] = index;
    } else {
      texts.next[texts.tail[priority]] = index;
    }
    texts.tail[priority] = index;
  }
  commandsUsed_ += count;
}

// Forgets the queued texts and their commands but keeps the chips, so glyphs are reused in later
// frames. The next links need no reset, as DrawText writes each one when it takes an entry.
void FontSet::EndFrame(void *user) {
  FontSet *set = static_cast<FontSet *>(user);
  QueuedTexts &texts = *set->texts_;
  std::fill(std::begin(texts.head), std::end(texts.head), -1);
  std::fill(std::begin(texts.tail), std::end(texts.tail), -1);
  texts.used = 0;
  set->commandsUsed_ = 0;
}

void FontSet::DrawPriority(void *user, int32_t level, const TL2D::RenderHookEntry *) {
  FontSet *set = static_cast<FontSet *>(user);
  if (!set->valid_ || level < 0 || level > kFontSetMaxPriority) return;
  if (set->texts_->head[level] < 0 || set->chips_.device == nullptr) return;
  set->DrawList(level);
}

void FontSet::DrawList(int32_t priority) {
  // RegisterExChip leaves the texture locked, and Direct3D must not draw from a locked texture.
  // The unlock also marks the new chips for upload.
  UnlockChipTexture(&chips_);
  SetupRenderState();
  const QueuedTexts &texts = *texts_;
  int32_t room = commandCapacity_, quads = 0;
  const QueuedText *previous = nullptr;
  for (int32_t index = texts.head[priority]; index >= 0; index = texts.next[index]) {
    const QueuedText &text = texts.entries[index];
    // Each text is compared with the one just before it, so equal looks further apart in the list
    // are not joined and the drawing order holds.
    if (previous != nullptr && !SameLook(*previous, text)) {
      // The vertices can be overwritten right after this, because DrawPrimitiveUP has taken its
      // data when it returns.
      FlushBatch(*previous, quads);
      quads = 0;
    }
    quads += BuildGlyphQuads(text, vertices_.data() + static_cast<size_t>(quads) * kVerticesPerQuad,
                             room - quads);
    previous = &text;
  }
  // The loop flushes only when the look changes, so the last batch is still waiting here.
  if (previous != nullptr) FlushBatch(*previous, quads);
  RestoreRenderState();
}

void FontSet::SetupRenderState() {
  IDirect3DDevice9 *device = chips_.device;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  // These three alpha settings count only while D3DRS_SEPARATEALPHABLENDENABLE is on; when
  // g_separateAlpha turns it on, the block below replaces them.
  device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX);
  device->SetTexture(1, nullptr);
  if (g_separateAlpha) {
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
  }
  device->SetFVF(kGlyphVertexFvf);
  device->SetVertexShader(vertexShader_);
  device->SetPixelShader(pixelShader_);
  // Stays 1 by 1 if no usable target is found, so the projection never divides by zero.
  float width = 1, height = 1;
  IDirect3DSurface9 *target = nullptr;
  if (device->GetRenderTarget(0, &target) == D3D_OK && target != nullptr) {
    D3DSURFACE_DESC desc = {};
    target->GetDesc(&desc);
    // GetRenderTarget added a reference, which has to be given back on each draw.
    target->Release();
    if (desc.Width != 0 && desc.Height != 0) {
      width = static_cast<float>(desc.Width);
      height = static_cast<float>(desc.Height);
    }
  }
  // Maps target pixels to clip space with y pointing down: on a target 1280 wide, x 0 goes to -1,
  // 640 to 0 and 1280 to 1. It fills vertex constants 0 to 3; FlushBatch puts the multiply colour
  // in 4.
  const float projection[16] = {2 / width, 0, 0, -1, 0, -2 / height, 0, 1,
                                0,         0, 1, 0,  0, 0,           0, 1};
  device->SetVertexShaderConstantF(0, projection, 4);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetTexture(0, chips_.texture);
}

// Turns separate alpha blending off and sets the scissor, which FlushBatch changed, back to the
// full screen. The blend modes, shaders, samplers and texture stay as the font set left them.
void FontSet::RestoreRenderState() {
  IDirect3DDevice9 *device = chips_.device;
  device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  int32_t width = 0, height = 0;
  TL2D::GetScreenSize(&width, &height);
  const RECT screen = {0, 0, width, height};
  device->SetScissorRect(&screen);
}

void FontSet::FlushBatch(const QueuedText &text, int32_t quads) {
  if (quads == 0) return;
  IDirect3DDevice9 *device = chips_.device;
  bool clipped = text.clip[0] != 0 || text.clip[1] != 0 || text.clip[2] != 0 || text.clip[3] != 0;
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, clipped ? TRUE : FALSE);
  // Turns position and size into edges: 10, 20, 100, 50 becomes left 10, top 20, right 110, bottom
  // 70.
  const RECT scissor = {text.clip[0], text.clip[1], text.clip[0] + text.clip[2],
                        text.clip[1] + text.clip[3]};
  device->SetScissorRect(&scissor);
  device->SetVertexShaderConstantF(4, text.multiply, 1);
  device->SetPixelShaderConstantF(0, text.add, 1);
  // The first and last of the 10 * quads vertices only join neighbours, so the draw starts at
  // vertex 1 and leaves out the last. That leaves 10 * quads - 2 vertices, and a strip has two
  // triangles fewer than vertices: 3 quads give 28 vertices and 26 triangles.
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, static_cast<UINT>(kVerticesPerQuad * quads - 4),
                          &vertices_[1], sizeof(GlyphVertex));
}

// Returns the number of quads written, which can be less than the number of commands: it stops
// when room runs out, and a glyph without a chip takes no place, so the strip has no gaps.
int32_t FontSet::BuildGlyphQuads(const QueuedText &text, GlyphVertex *vertices, int32_t room) {
  int32_t quads = 0;
  for (int32_t i = 0; i < text.commandCount && quads < room; i++) {
    const GlyphCommand &command = commands_[static_cast<size_t>(text.firstCommand + i)];
    const GlyphChip *chip = chipTable_.Find(MakeGlyphKey(
        command.face, command.supersampled, command.size, command.thickness, command.code));
    if (chip == nullptr) {
      log_warning("TL2DXFontScriptParser", "文字がロードされてない");
      continue;
    }
    BuildQuadVertices(command, *chip, chips_.width, chips_.height,
                      vertices + static_cast<size_t>(quads) * kVerticesPerQuad);
    quads++;
  }
  // Runs once for each text, over its own quads only, since texts in one batch may differ in
  // position, scale and rotation.
  for (int32_t i = 0; i < quads * kVerticesPerQuad; i++)
    PlaceTextPoint(text, &vertices[i].x, &vertices[i].y);
  return quads;
}
