#!/bin/sh
# What skill-battle would say to --help, had it options: it takes none.
# Only the manual page is made from this (scripts/man-pages.sh).
if [ "${1:-}" = "--version" ]; then
  echo "skill-battle"
  exit 0
fi
cat <<'TEXT'
Usage: skill-battle

Plays one match of at most 50 turns between the first two characters of the
roster chara.txt (Shift_JIS) with the skills of the catalogue Skills.xml,
both read from the current folder, its panels drawn from a generator seeded
from the clock; writes every event of the match to resultia.txt in the same
folder, in Shift_JIS with CR LF line ends, replacing the last one only once
the new log is whole. It takes no arguments.

Exit status: 0 after a match has been played; 1 with "File not found." on
standard output when chara.txt is missing, and 1 with one message naming the
file and the line on standard error when an input is malformed or the log
cannot be written.

battle-lab check lists every problem of both files at once; battle-lab view
shows the log in UTF-8.
TEXT
