// Files of the library in the virtual file system.
#ifndef OV3_FILE_H
#define OV3_FILE_H

#include <cstdint>

// A descriptor open for writing (created 0644 when missing, emptied), or a
// negative code.
int32_t ov3_file_create(const char *path);
// A descriptor open for reading, or a negative code.
int32_t ov3_file_open(const char *path);

#endif
