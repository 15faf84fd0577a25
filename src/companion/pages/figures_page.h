#pragma once

#include <string>

#include "companion/variants/variants_reader.h"

// The page of any file of figures `battle-lab report` reads: a tournament's,
// an ablation's, a comparison's, a sweep's or a balance search's. source
// names the file on the page.
std::string renderFiguresPage(const FiguresFile& figures, const std::string& source);
