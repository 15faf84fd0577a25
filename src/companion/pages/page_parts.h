#pragma once

#include <string>

#include "companion/pages/html_text.h"

// What several pages write alike, around and among their own parts.

// A page's start, up to its <body>: its title (HTML already) and its
// style. A page laid out for a phone's width says so to the phone's
// browser, which otherwise lays it out at a desktop's width and shows it
// shrunk.
inline std::string pageHead(const std::string& title, const std::string& style, bool fitsPhones) {
  return std::string("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n") +
         (fitsPhones ? "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                     : "") +
         "<title>" + title + "</title>\n<style>" + style + "</style>\n</head>\n";
}

// The facts that tie a page to the files it was played from: the SHA-256
// of the catalogue and of the roster, as the file of figures gives them.
inline std::string filesFacts(const std::string& catalogueSha256, const std::string& rosterSha256) {
  return "<dt>Catalogue SHA-256</dt><dd><code id=\"catalogue-sha256\">" +
         escapeHtml(catalogueSha256) +
         "</code></dd>\n<dt>Roster SHA-256</dt><dd><code id=\"roster-sha256\">" +
         escapeHtml(rosterSha256) + "</code></dd>\n";
}
