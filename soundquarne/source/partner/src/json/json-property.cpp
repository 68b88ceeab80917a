// JSON values into property nodes. The property layer is told neither
// document nor failure: a node it refuses is left out (its own log says
// why) and the conversion goes on, a refused object's members with no
// parent. Recursion follows the value, which the reader bounds.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "partner-json-property.h"

namespace {

bool IsNumber(const JsonValue &v) { return JsonValue_IsInteger(v) || JsonValue_IsReal(v); }

bool All(const JsonArray &elements, bool (*test)(const JsonValue &)) {
  for (const JsonValue &element : elements)
    if (!test(element)) return false;
  return !elements.empty();
}

bool IsIntegerValue(const JsonValue &v) { return JsonValue_IsInteger(v); }

void ConvertIntegerArray(property_node parent, const JsonArray &elements, const char *path) {
  std::vector<int64_t> values;
  values.reserve(elements.size());
  for (const JsonValue &element : elements) values.push_back(element.integer);
  property_node_create(nullptr, parent, PROP_TYPE_ARRAY, path, PROP_TYPE_S64, values.data(),
                       static_cast<int>(values.size()));
}

void ConvertRealArray(property_node parent, const JsonArray &elements, const char *path) {
  std::vector<double> values;
  values.reserve(elements.size());
  for (const JsonValue &element : elements)
    values.push_back(JsonValue_IsInteger(element) ? static_cast<double>(element.integer) : element.real);
  property_node_create(nullptr, parent, PROP_TYPE_ARRAY, path, PROP_TYPE_DOUBLE, values.data(),
                       static_cast<int>(values.size()));
}

void ConvertArray(property_node parent, const JsonArray &elements, const char *path) {
  if (All(elements, IsIntegerValue)) return ConvertIntegerArray(parent, elements, path);
  if (All(elements, IsNumber)) return ConvertRealArray(parent, elements, path);
  for (const JsonValue &element : elements) JsonValue_ToProperty(parent, element, path);
}

void ConvertNode(property_node parent, const JsonValue &v, const char *path) {
  switch (v.kind) {
    case kJsonInteger:
      property_node_create(nullptr, parent, PROP_TYPE_S64, path, v.integer);
      break;
    case kJsonReal:
      property_node_create(nullptr, parent, PROP_TYPE_DOUBLE, path, &v.real);
      break;
    case kJsonString:
      property_node_create(nullptr, parent, PROP_TYPE_STR, path, v.string.c_str());
      break;
    case kJsonBoolean:
      property_node_create(nullptr, parent, PROP_TYPE_BOOL, path, v.boolean ? 1 : 0);
      break;
    default:
      property_node_create(nullptr, parent, PROP_TYPE_VOID, path);
      break;
  }
}

std::string AttributeText(const JsonValue &v) {
  char text[512];
  switch (v.kind) {
    case kJsonInteger:
      return std::to_string(v.integer);
    case kJsonReal:
      std::snprintf(text, sizeof text, "%Lf", static_cast<long double>(v.real));
      return text;
    case kJsonBoolean:
      return v.boolean ? "1" : "0";
    default:
      return v.string;
  }
}

// The member's name without its first character, as an attribute path.
void ConvertAttribute(property_node parent, const JsonValue &v, const char *path) {
  std::string text = AttributeText(v);
  if (text.empty()) return;
  std::string attribute = std::string(path + 1) + "@";
  property_node_create(nullptr, parent, PROP_TYPE_ATTR, attribute.c_str(), text.c_str());
}

void ConvertScalar(property_node parent, const JsonValue &v, const char *path) {
  bool no_value = JsonValue_IsNull(v) || JsonValue_IsUndefined(v);
  if (std::strchr(path, '@') && !no_value)
    ConvertAttribute(parent, v, path);
  else
    ConvertNode(parent, v, path);
}

}  // namespace

void JsonValue_ToProperty(property_node parent, const JsonValue &value, const char *path) {
  switch (value.kind) {
    case kJsonObject: {
      property_node node = property_node_create(nullptr, parent, PROP_TYPE_VOID, path);
      for (const auto &member : value.object) JsonValue_ToProperty(node, member.second, member.first.c_str());
      break;
    }
    case kJsonArray:
      ConvertArray(parent, value.array, path);
      break;
    default:
      ConvertScalar(parent, value, path);
      break;
  }
}

bool JsonText_ToProperty(property_node parent, const char *text) {
  JsonValue value = JsonText_ToValue(text);
  if (JsonValue_IsUndefined(value)) return false;
  JsonValue_ToProperty(parent, value, "/");
  return true;
}
