// What the writer's parts share.
#ifndef NANOJSON_JSON_TEXT_H
#define NANOJSON_JSON_TEXT_H

#include <string>

// Appends the escaped form of bytes to out.
void JsonString_AppendEscaped(std::string *out, const std::string &bytes);

#endif
