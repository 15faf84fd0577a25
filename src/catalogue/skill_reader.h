#pragma once

#include <cstddef>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_fault.h"
#include "catalogue/reading_observer.h"
#include "catalogue/shift_jis.h"

// Reads the skill catalogue into the SkillTable, the ShortnameIndex and
// skillCount of catalogue, which setSkillDefaults has prepared. On any fault (missing or unreadable
// file, a file larger than kMaxInputFileBytes, XML that is not well-formed or not valid in its
// encoding, a character without a Shift_JIS form, input beyond the
// catalogue's limits or the document's bounds, anything external) returns
// false with one message in error that names the file (path as given) and,
// where there is one, the line: "PATH: line L, column C: what is wrong".
// A fault of a text is placed where the text starts, a fault of an element
// just after its start tag. Never throws. An XmlLibrary must keep the XML library started around the
// call.
bool loadSkills(const std::string& path, Catalogue& catalogue, std::string& error);

// The same, with the file named displayName in messages instead of path
// (a run in another folder names its files as a run in that folder would).
bool loadSkills(const std::string& path, const std::string& displayName, Catalogue& catalogue,
                std::string& error);

// The same, leaving in bytes what was read of the file and parsed (empty
// when it could not be read whole).
bool loadSkills(const std::string& path, const std::string& displayName, Catalogue& catalogue,
                std::string& error, std::string& bytes);

// The same on bytes already in memory; displayName names them in messages.
bool loadSkillsFromMemory(const char* data, size_t size, const std::string& displayName,
                          Catalogue& catalogue, std::string& error);

// A checking read of the file at path, for a checker: every fault that
// loadSkills would reject the file for goes to observer with its position
// (line 0: none), in file order, and the reading goes on past refused input
// where it sensibly can (see XML_Skill). A fault of the document itself
// (not well-formed, not valid in its encoding, beyond the document's bounds,
// anything external) ends it, since no parser goes on from there. Up to its
// first fault it reads as loadSkills does, so that fault is the one
// loadSkills gives. catalogue is left holding what could be read. Never
// throws.
void inspectSkills(const std::string& path, Catalogue& catalogue, ReadingObserver& observer);

// The same on bytes already in memory; displayName names them in messages.
void inspectSkillsInMemory(const char* data, size_t size, const std::string& displayName,
                           Catalogue& catalogue, ReadingObserver& observer);
