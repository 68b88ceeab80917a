// The shader texts the game builds, each to its port; anything else fails.
#include <cstring>
#include <string>

#include "d3d9lite/d3dx9.h"
#include "d3d9lite/known_shaders.h"
#include "device_fixture.h"

namespace {

using namespace d3d9lite;

// One row of the table: a shader text, how to build it, and the port name that the device's trace
// must report for it. `profile` is null together with `entry`.
struct ShaderCase {
  const char *text;
  const char *entry;  // null for assembly
  const char *profile;
  const char *port;
};

// GoogleTest finds this overload by the argument's type and prints the port name for a failing row
// instead of the struct's raw bytes.
void PrintTo(const ShaderCase &c, std::ostream *os) { *os << c.port; }

class KnownTexts : public DeviceTest, public ::testing::WithParamInterface<ShaderCase> {
 protected:
  // A null `entry` picks the assembler, which has no constant table to give, so `table` is left
  // alone on that path. The length passed leaves out the terminating zero.
  HRESULT Build(const std::string &text, ID3DXBuffer **code, ID3DXBuffer **errors,
                ID3DXConstantTable **table = nullptr) {
    const ShaderCase &c = GetParam();
    if (!c.entry) return D3DXAssembleShader(text.c_str(), (UINT)text.size(), nullptr, nullptr, 0, code, errors);
    return D3DXCompileShader(text.c_str(), (UINT)text.size(), nullptr, nullptr, c.entry, c.profile, 0, code, errors,
                             table);
  }
};

// Runs four steps for a row: build the text, create a shader from the code and read its port from
// the trace, rebuild with different spacing, then rebuild with one digit changed.
TEST_P(KnownTexts, BuildToTheirPortAndNothingElseDoes) {
  const ShaderCase &c = GetParam();
  ID3DXBuffer *code = nullptr, *errors = nullptr;
  ASSERT_EQ(Build(c.text, &code, &errors), D3D_OK);
  EXPECT_EQ(errors, nullptr);
  // Building may have recorded lines; dropping them makes the shader creation the first line in
  // `lines`.
  Take();
  // The port name decides the shader kind, so any row with another name is treated as a pixel
  // shader.
  bool vertex = strcmp(c.port, "vertex_2d") == 0;
  if (vertex) {
    IDirect3DVertexShader9 *vs = nullptr;
    ASSERT_EQ(device->CreateVertexShader(static_cast<const DWORD *>(code->GetBufferPointer()), &vs), D3D_OK);
    vs->Release();
  } else {
    IDirect3DPixelShader9 *ps = nullptr;
    ASSERT_EQ(device->CreatePixelShader(static_cast<const DWORD *>(code->GetBufferPointer()), &ps), D3D_OK);
    // Pixel shader code must not pass as a vertex shader. The attempt adds the second recorded
    // line, the refusal, after the line for the pixel shader.
    IDirect3DVertexShader9 *wrong = nullptr;
    EXPECT_EQ(device->CreateVertexShader(static_cast<const DWORD *>(code->GetBufferPointer()), &wrong),
              D3DERR_INVALIDCALL);
    ps->Release();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.back().rfind("Refused CreateVertexShader: not a shader the layer knows: ", 0), 0u) << lines.back();
  }
  ASSERT_FALSE(lines.empty());
  // The port name is the last word of the creation line, taken from after the final space.
  EXPECT_EQ(lines.front().substr(lines.front().rfind(' ') + 1), c.port);
  code->Release();

  // Spacing and comments do not matter; one changed character does.
  std::string respaced = std::string("// built at start-up\n") + c.text;
  // Each search resumes at the character just replaced, which is now a space, so the loop moves on
  // and ends at the last tab.
  for (size_t at = respaced.find('\t'); at != std::string::npos; at = respaced.find('\t', at)) respaced[at] = ' ';
  respaced += "\n\n";
  ASSERT_EQ(Build(respaced, &code, &errors), D3D_OK);
  code->Release();
  std::string changed = c.text;
  // Changes the last digit to another digit: 3 becomes 4, and 9 becomes 8 so that it does not turn
  // into a colon. The length stays the same. A text added to the table must contain a digit for
  // this step.
  size_t digit = changed.find_last_of("0123456789");
  changed[digit] = changed[digit] == '9' ? '8' : (char)(changed[digit] + 1);
  EXPECT_EQ(Build(changed, &code, &errors), E_FAIL);
  // `code` still held the released buffer's address before this call, so null here proves that a
  // failed build clears the output.
  EXPECT_EQ(code, nullptr);
  ASSERT_NE(errors, nullptr);
  EXPECT_NE(strstr(static_cast<const char *>(errors->GetBufferPointer()), "error"), nullptr);
  errors->Release();
}

// Each row runs as a test of its own. Entry and profile must be the pair its text is known under,
// since the same text with another entry or profile fails.
INSTANTIATE_TEST_SUITE_P(
    Table, KnownTexts,
    ::testing::Values(ShaderCase{kVertex2DAsm, nullptr, nullptr, "vertex_2d"},
                      ShaderCase{kBasicPixelAsm, nullptr, nullptr, "basic"},
                      ShaderCase{kTwoTexturePixelAsm, nullptr, nullptr, "two_texture"},
                      ShaderCase{kColorAdjustHlsl, "main", "ps_2_b", "color_adjust"},
                      ShaderCase{kGrayHlsl, "RenderGrayPixelShader", "ps_2_b", "gray"},
                      ShaderCase{kSepiaHlsl, "RenderSepiaPixelShader", "ps_2_b", "sepia"},
                      ShaderCase{kRasterScrollHlsl, "RasterScrollShader", "ps_2_b", "raster_scroll"},
                      ShaderCase{kAlphaBlurHlsl, "AlphaBlurShader", "ps_2_b", "alpha_blur"},
                      ShaderCase{kToneCurveHlsl, "main", "ps_2_b", "tone_curve"}));

using Shaders = DeviceTest;

// The failure must name the undeclared `g_mul` in its message, and neither code nor a constant
// table may come back.
TEST_F(Shaders, TheHsvTextFailsOnItsUndeclaredMultiplier) {
  ID3DXBuffer *code = nullptr, *errors = nullptr;
  ID3DXConstantTable *table = nullptr;
  EXPECT_EQ(D3DXCompileShader(kHsvHlsl, (UINT)strlen(kHsvHlsl), nullptr, nullptr, "HSVPixelShader", "ps_2_b", 0, &code,
                              &errors, &table),
            E_FAIL);
  EXPECT_EQ(code, nullptr);
  EXPECT_EQ(table, nullptr);
  ASSERT_NE(errors, nullptr);
  EXPECT_NE(strstr(static_cast<const char *>(errors->GetBufferPointer()), "g_mul"), nullptr);
  errors->Release();
}

TEST_F(Shaders, KnownTextUnderAnotherEntryOrProfileFails) {
  ID3DXBuffer *code = nullptr, *errors = nullptr;
  UINT length = (UINT)strlen(kGrayHlsl);
  // The error output is null here: a caller that wants no message still gets the failure code.
  EXPECT_EQ(D3DXCompileShader(kGrayHlsl, length, nullptr, nullptr, "main", "ps_2_b", 0, &code, nullptr, nullptr),
            E_FAIL);
  EXPECT_EQ(D3DXCompileShader(kGrayHlsl, length, nullptr, nullptr, "RenderGrayPixelShader", "vs_2_0", 0, &code,
                              &errors, nullptr),
            E_FAIL);
  errors->Release();
  // These words did not come from a build call, and the device refuses to make a shader from them.
  const DWORD garbage[4] = {0xffff0200, 1, 2, 3};
  IDirect3DPixelShader9 *ps = nullptr;
  EXPECT_EQ(device->CreatePixelShader(garbage, &ps), D3DERR_INVALIDCALL);
}

TEST_F(Shaders, RasterScrollConstantsGoToTheirRegistersByName) {
  ID3DXBuffer *code = nullptr;
  ID3DXConstantTable *table = nullptr;
  ASSERT_EQ(D3DXCompileShader(kRasterScrollHlsl, (UINT)strlen(kRasterScrollHlsl), nullptr, nullptr,
                              "RasterScrollShader", "ps_2_b", 0, &code, nullptr, &table),
            D3D_OK);
  ASSERT_NE(table, nullptr);
  float filler[16];
  // Filling four registers with 9 beforehand shows which floats the later calls write and which
  // they leave.
  for (float &f : filler) f = 9.0f;
  device->SetPixelShaderConstantF(0, filler, 4);
  D3DXHANDLE period = table->GetConstantByName(nullptr, "g_period");
  D3DXHANDLE amplitude = table->GetConstantByName(nullptr, "g_amplitude");
  D3DXHANDLE offset = table->GetConstantByName(nullptr, "g_offset");
  ASSERT_NE(period, nullptr);
  // A name the shader does not have gives a null handle, and `SetFloat` with a null handle is
  // refused below.
  EXPECT_EQ(table->GetConstantByName(nullptr, "g_mul"), nullptr);
  EXPECT_EQ(table->SetFloat(device, period, 6.5f), D3D_OK);
  EXPECT_EQ(table->SetFloat(device, amplitude, 0.25f), D3D_OK);
  EXPECT_EQ(table->SetFloat(device, offset, -1.0f), D3D_OK);
  EXPECT_EQ(table->SetFloat(device, nullptr, 1.0f), D3DERR_INVALIDCALL);
  float c[16];
  device->GetPixelShaderConstantF(0, c, 4);
  EXPECT_EQ(c[0], 9.0f) << "the add colour register is untouched";
  // Four floats make a register, so `g_period` is in register 1, `g_amplitude` in 2 and `g_offset`
  // in 3. The zero at `c[5]` replaced the 9, so setting one float also overwrites the component
  // after it.
  EXPECT_EQ(c[4], 6.5f);
  EXPECT_EQ(c[5], 0.0f);
  EXPECT_EQ(c[8], 0.25f);
  EXPECT_EQ(c[12], -1.0f);
  table->Release();
  code->Release();
}

TEST_F(Shaders, ColourMatrixGoesInColumns) {
  ID3DXBuffer *code = nullptr;
  ID3DXConstantTable *table = nullptr;
  ASSERT_EQ(D3DXCompileShader(kColorAdjustHlsl, (UINT)strlen(kColorAdjustHlsl), nullptr, nullptr, "main", "ps_2_b",
                              0, &code, nullptr, &table),
            D3D_OK);
  D3DXMATRIX m;
  // Sixteen different values make a swapped row and column visible: `_12` is 1 and `_21` is 4.
  for (int i = 0; i < 16; i++) (&m._11)[i] = (float)i;
  ASSERT_EQ(table->SetMatrix(device, table->GetConstantByName(nullptr, "g_colorMatrix"), &m), D3D_OK);
  float c[16];
  // The matrix begins at register 4. The second float there is `_21`, and the next register starts
  // with `_12`, so each register takes a column rather than a row.
  device->GetPixelShaderConstantF(4, c, 4);
  EXPECT_EQ(c[1], m._21);
  EXPECT_EQ(c[4], m._12);
  table->Release();
  code->Release();
}

}  // namespace
