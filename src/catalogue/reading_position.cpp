/*
 * Records where each parser event ends and places faults from that. The note calls must come
 * before the queries, which read the stored event_, not the locator.
 */
#include "catalogue/reading_position.h"

#include <tuple>

namespace {

// Line decides first: 3:90 lies before 4:1.
bool before(uint64_t line, uint64_t column, const DocumentPlace& place) {
  return std::tie(line, column) < std::tie(place.line, place.column);
}

}  // namespace

void ReadingPosition::note() {
  if (locator_ != nullptr) {
    event_.line = locator_->getLineNumber();
    event_.column = locator_->getColumnNumber();
  }
}

void ReadingPosition::noteMarkup() {
  note();
  textStart_ = event_;
}

// Leaves textStart_ alone, so later pieces still report where the text began.
void ReadingPosition::noteText() { note(); }

DocumentPlace ReadingPosition::faultPlace(DocumentPlace where) const {
  // An event that ends exactly at stop_ already counts as reaching it.
  const bool reachesStop =
      parsing() && stop_.line != 0 && !before(event_.line, event_.column, stop_);
  return reachesStop ? event_ : where;
}

void ReadingPosition::addTo(CatalogueFault& fault) const {
  if (fault.line == 0) {
    fault.line = event_.line;
    fault.column = event_.column;
  }
}

void ReadingPosition::stopAt(uint64_t line, uint64_t column) {
  stop_ = DocumentPlace{line, column};
}

bool ReadingPosition::beforeStop(const CatalogueFault& fault) const {
  return stop_.line == 0 || before(fault.line, fault.column, stop_);
}
