#pragma once

#include <CLI/CLI.hpp>
#include <string>

// The conventions every subcommand's command line follows: help that shows
// each option as it is typed (its name, the kind of value and the default,
// no names of the checks behind it), `battle-lab help [SUB]`, and option
// errors that say what to do.

// The help's layout: "--turn N", "-j,--jobs J=each usable CPU"; a
// positional by what it takes ("LOG=resultia.txt").
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override;
  std::string make_option_name(const CLI::Option* option, bool positional) const override;
};

// `battle-lab help [SUB]`: the program's help, or SUB's (as `SUB --help`
// gives it), on standard output and status 0; for a SUB that is no
// subcommand one line on standard error and status 1.
inline constexpr const char* kHelpCommand = "help";
int runHelpCommand(const CLI::App& app, int argc, char** argv);

// The one line for an error of the command line: a refused value as its
// check words it (which says what is wanted); for a word that is no option
// of the subcommand, its nearest option ("--jbos is no option of
// tournament; did you mean --jobs?"); otherwise the library's words; the
// last two with where the subcommand's help is.
std::string commandLineError(CLI::App& app, const CLI::ParseError& error, int argc, char** argv);
