// The texts the shader assembler and compiler recognise, keyed by kind,
// profile, entry and a hash of the text with comments and spacing removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3d9lite/known_shaders.h"

namespace d3d9lite {

enum class ShaderSource { Assembly, Hlsl };

struct ShaderConstant {
  const char *name;
  unsigned reg;
  unsigned count;  // registers
};

struct KnownShader {
  ShaderSource source;
  const char *profile;  // empty for assembly
  const char *entry;    // empty for assembly
  const char *text;
  ShaderPort port;           // None for a text that does not build
  const char *failure;       // message of a text that does not build
  std::vector<ShaderConstant> constants;
};

// The text without comments and without white space that does not
// separate two words.
std::string NormaliseShaderText(const char *text, size_t length);
uint64_t ShaderTextHash(const std::string &normalised);
const KnownShader *FindKnownShader(ShaderSource source, const std::string &profile, const std::string &entry,
                                   const char *text, size_t length);

}  // namespace d3d9lite
