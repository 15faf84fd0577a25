#pragma once

// Keeps the XML library started for as long as the object lives. One guard
// in main covers the whole program: the catalogue reader's own start and
// stop inside each load only count up and down while it stands.
class XmlPlatform {
 public:
  XmlPlatform();  // throws std::runtime_error when the library cannot start
  ~XmlPlatform();
  XmlPlatform(const XmlPlatform&) = delete;
  XmlPlatform& operator=(const XmlPlatform&) = delete;
};
