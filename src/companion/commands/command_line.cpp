#include "companion/commands/command_line.h"

#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

#include "companion/text/field_suggestion.h"

namespace {

// The subcommand argv names, or null for none.
const CLI::App* subcommandOf(const CLI::App& app, int argc, char** argv) {
  if (argc < 2) return nullptr;
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (sub->check_name(argv[1])) return sub;
  }
  return nullptr;
}

// Every spelling of the subcommand's options, "-j" and "--jobs" alike.
std::vector<std::string> optionSpellings(const CLI::App& command) {
  std::vector<std::string> spellings;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) spellings.push_back("--" + name);
    for (const std::string& name : option->get_snames()) spellings.push_back("-" + name);
  }
  return spellings;
}

// The first word of the command line that looks like an option and is none
// of command's, without a value given after "=".
std::optional<std::string> unknownOption(const CLI::App& command, int argc, char** argv) {
  const std::vector<std::string> known = optionSpellings(command);
  for (int i = 2; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--") break;
    if (word.size() < 2 || word[0] != '-') continue;
    // A negative number is a value (--turn -3), not an option.
    if (word[1] >= '0' && word[1] <= '9') continue;
    const std::string name = word.substr(0, word.find('='));
    // -j4 is -j with its value.
    const std::string shortName = name.size() > 2 && name[1] != '-' ? name.substr(0, 2) : name;
    bool found = false;
    for (const std::string& spelling : known)
      found = found || spelling == name || spelling == shortName;
    if (!found) return name;
  }
  return std::nullopt;
}

// The known spelling nearest to name, when it is near enough to be meant.
std::string nearestOption(const std::string& name, const std::vector<std::string>& known) {
  std::string nearest;
  size_t best = kMaxSuggestionDistance + 1;
  for (const std::string& spelling : known) {
    if (spelling.size() <= 2) continue;  // a short form is nobody's misspelling
    const size_t distance = editDistance(name, spelling);
    if (distance < best && distance < name.size() - 2) {
      best = distance;
      nearest = spelling;
    }
  }
  return nearest;
}

}  // namespace

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
  if (option->get_type_size() == 0) return std::string();  // a flag takes no value
  std::string opts;
  if (option->nonpositional()) opts += " " + option->get_type_name();
  if (!option->get_default_str().empty()) opts += "=" + option->get_default_str();
  if (option->get_expected_max() == CLI::detail::expected_max_vector_size) opts += " ...";
  if (option->get_required() && option->nonpositional()) opts += " (required)";
  return opts;
}

std::string HelpFormatter::make_option_name(const CLI::Option* option, bool positional) const {
  if (!positional) return CLI::Formatter::make_option_name(option, positional);
  return option->get_type_name().empty() ? option->get_name(true, false) : option->get_type_name();
}

int runHelpCommand(const CLI::App& app, int argc, char** argv) {
  std::string names;
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (argc >= 3 && sub->check_name(argv[2])) {
      std::fputs(sub->help("battle-lab").c_str(), stdout);
      return 0;
    }
    names += (names.empty() ? "" : ", ") + sub->get_name();
  }
  if (argc < 3) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  }
  std::fprintf(stderr, "battle-lab: '%s' is no subcommand (the subcommands: %s)\n", argv[2],
               names.c_str());
  return 1;
}

std::string commandLineError(CLI::App& app, const CLI::ParseError& error, int argc, char** argv) {
  const CLI::App* command = subcommandOf(app, argc, argv);
  const std::string name = command != nullptr ? command->get_name() : std::string();
  const std::string help =
      " (battle-lab " + (name.empty() ? std::string() : name + " ") + "--help lists the options)";
  if (command != nullptr && dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    if (const std::optional<std::string> unknown = unknownOption(*command, argc, argv)) {
      std::string line = "battle-lab " + name + ": " + *unknown + " is no option of " + name;
      const std::string nearest = nearestOption(*unknown, optionSpellings(*command));
      if (!nearest.empty()) line += "; did you mean " + nearest + "?";
      return line + help;
    }
  }
  // A refused value says already what is wanted.
  if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
    return "battle-lab: " + std::string(error.what());
  }
  return "battle-lab: " + std::string(error.what()) + help;
}
