// Whole files of the host, read for a benchmark's inputs (font faces,
// generated documents).
#ifndef KZM_BENCH_FILES_H
#define KZM_BENCH_FILES_H

#include <cstdint>
#include <fstream>
#include <vector>

// The file's bytes; empty when it cannot be read.
inline std::vector<uint8_t> bench_read_file(const char *path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

#endif
