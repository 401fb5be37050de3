/*
 * Trims spaces and tabs by narrowing a view, so the result still points into the caller's text.
 */
#include "Blanks.h"

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimLeadingBlanks(std::string_view text) {
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    return text.substr(first);
}

std::string_view TrimBlanks(std::string_view text) {
    text = TrimLeadingBlanks(text);
    size_t end = text.size();
    // Blank-only text is already empty here, so end is 0.
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    return text.substr(0, end);
}
