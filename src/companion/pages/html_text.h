/*
 * Builds an escaped copy in a single pass over the bytes, so text that is already escaped gets
 * escaped again: "&lt;" becomes "&amp;lt;".
 */
#pragma once

#include <string>
#include <string_view>

// Text made safe for HTML content and attribute values: & < > " ' escaped.
inline std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      // The bytes of a multi-byte UTF-8 character match no case above and pass through unchanged.
      default:
        out += c;
    }
  }
  return out;
}
