#pragma once

// The catalogue start-up every benchmark program repeats: defaults, the
// reader on one file, the compiled costs. The XML library must be started.

#include <memory>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/skill_reader.h"

// The catalogue of the file at path, ready to play; null, with error set,
// when it cannot be read.
inline std::unique_ptr<Catalogue> loadBenchCatalogue(const std::string& path, std::string& error) {
  auto catalogue = std::make_unique<Catalogue>();
  setSkillDefaults(*catalogue);
  if (!loadSkills(path, *catalogue, error)) return nullptr;
  compileCosts(*catalogue);
  return catalogue;
}
