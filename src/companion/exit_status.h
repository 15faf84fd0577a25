#pragma once

// Thrown by a subcommand that has already said what went wrong, in the
// words skill-battle uses, to end battle-lab with status and nothing more.
struct ExitStatus {
  int status;
};
