#pragma once

#include <string>

#include "companion/variants/order_search.h"

// An order search written out: the text for standard output (the best
// order, its win rate and paired difference to the current order, the
// roster line to paste, the matches spent) and the JSON, whose "current"
// and "best" are tournaments under the tournament's member names.
std::string orderTable(const OrderResult& result, const std::string& line, uint64_t budget);
std::string orderJson(const OrderResult& result, const std::string& line, uint64_t budget);
