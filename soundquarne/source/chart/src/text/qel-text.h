// Chart text before any section is read: the split into lines and the
// oldest layout's text definitions.
#ifndef CHART_TEXT_QEL_TEXT_H
#define CHART_TEXT_QEL_TEXT_H

#include <cstddef>
#include <string>
#include <vector>

// Copies the text into *buffer (one byte longer, terminated) and cuts it at
// every carriage return and line feed. Answers the lines that are neither
// empty nor comments ("//" first), in order, pointing into *buffer.
std::vector<char *> SplitQelLines(const char *text, size_t length, std::vector<char> *buffer);

// Removes the "define NAME VALUE" lines and puts each value in place of its
// name in the lines after its declaration.
std::string ExpandQelDefinitions(const char *text, size_t length);

#endif
