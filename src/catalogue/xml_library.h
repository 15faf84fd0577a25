#pragma once

#include <string>

// Keeps the XML library started while it lives. A process makes one before
// it reads its first catalogue and keeps it until it has read its last (the
// program, the test main, each fuzzer and benchmark); the readers never start
// or stop the library themselves. Guards may nest: the library counts them.
// Reading catalogues stays on one thread at a time; playing needs no library.
class XmlLibrary {
 public:
  XmlLibrary();
  ~XmlLibrary();
  XmlLibrary(const XmlLibrary&) = delete;
  XmlLibrary& operator=(const XmlLibrary&) = delete;

  // False when the library could not start; error() then says why.
  bool started() const { return started_; }
  const std::string& error() const { return error_; }

  // True while some guard keeps the library started.
  static bool running();

 private:
  bool started_ = false;
  std::string error_;
};
