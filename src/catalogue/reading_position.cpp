#include "catalogue/reading_position.h"

void ReadingPosition::noteEvent() {
  if (locator_ != nullptr) {
    eventLine_ = locator_->getLineNumber();
    eventColumn_ = locator_->getColumnNumber();
  }
}

void ReadingPosition::addTo(CatalogueFault& fault) const {
  if (fault.line == 0) {
    fault.line = eventLine_;
    fault.column = eventColumn_;
  }
}

void ReadingPosition::stopAt(uint64_t line, uint64_t column) {
  stopLine_ = line;
  stopColumn_ = column;
}

bool ReadingPosition::beforeStop(const CatalogueFault& fault) const {
  if (stopLine_ == 0) return true;
  return fault.line < stopLine_ || (fault.line == stopLine_ && fault.column < stopColumn_);
}
