#pragma once

// Receiver of what the XML handler produces: the names of start tags and
// trimmed text pieces, all as Shift_JIS bytes, and the end tags. The
// handler knows only this interface, and the vocabulary of Skills.xml
// (XML_Skill) only this one from the handler's side, so neither needs the
// other.
class XMLPROC {
 public:
  virtual void onStart(const char* name) = 0;
  // Every end tag; its name is its start tag's.
  virtual void onEnd() = 0;
  virtual void onText(const char* text) = 0;
  // A piece of text or an element name that a checking read leaves out (it
  // cannot be written in Shift_JIS); a reading without an observer ends
  // there instead.
  virtual void onLeftOut() {}

 protected:
  ~XMLPROC() = default;
};
