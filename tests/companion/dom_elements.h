#pragma once

// The elements of one tag name in serialised HTML, with their attributes
// and the text up to the next tag: enough to read the pages' DOM dumps,
// whose attributes the serialiser always writes as name="value".

#include <map>
#include <string>
#include <vector>

struct DomElement {
  std::map<std::string, std::string> attributes;
  std::string text;  // from the end of the start tag to the next '<'

  bool has(const std::string& name) const { return attributes.count(name) > 0; }
  std::string operator[](const std::string& name) const {
    const auto found = attributes.find(name);
    return found == attributes.end() ? std::string() : found->second;
  }
};

inline std::vector<DomElement> domElements(const std::string& html, const std::string& tag) {
  std::vector<DomElement> found;
  const std::string open = "<" + tag;
  for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
    size_t p = at + open.size();
    if (p >= html.size() || (html[p] != ' ' && html[p] != '>')) continue;
    DomElement element;
    while (p < html.size() && html[p] != '>') {
      while (p < html.size() && html[p] == ' ') ++p;
      const size_t nameEnd = html.find_first_of("=> ", p);
      if (nameEnd == std::string::npos) return found;
      const std::string name = html.substr(p, nameEnd - p);
      p = nameEnd;
      std::string value;
      if (html[p] == '=' && p + 1 < html.size() && html[p + 1] == '"') {
        const size_t close = html.find('"', p + 2);
        if (close == std::string::npos) return found;
        value = html.substr(p + 2, close - p - 2);
        p = close + 1;
      }
      if (!name.empty()) element.attributes[name] = value;
    }
    const size_t textEnd = html.find('<', p);
    element.text =
        html.substr(p + 1, textEnd == std::string::npos ? std::string::npos : textEnd - p - 1);
    found.push_back(element);
  }
  return found;
}
