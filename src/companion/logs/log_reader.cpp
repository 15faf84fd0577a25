#include "companion/logs/log_reader.h"

#include <charconv>
#include <cstring>
#include <functional>

#include "battle/match.h"
#include "catalogue/whole_file.h"
#include "combatants/combatant.h"
#include "combatants/roster.h"
#include "companion/text/shift_jis_decoder.h"

namespace {

// The fixed lines of the frame, in UTF-8 and without their line ends.
std::string withoutLineEnds(const char* text) {
  std::string line(text);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

// The literal text of a pattern between its placeholders number index and
// index + 1 (0: the text before the first).
std::string patternPiece(const char* pattern, int index) {
  std::string_view rest(pattern);
  for (int i = 0; i < index; ++i) rest.remove_prefix(rest.find('%') + 2);
  return std::string(rest.substr(0, rest.find('%')));
}

const std::string kNamePrefix = patternPiece(jp::kStatusName.readable, 0);
const std::string kUserJoint = patternPiece(jp::kUseLine.readable, 1);
const std::string kStatusNumbers =
    std::string(jp::kStatusHp.readable) + jp::kStatusMovesSense.readable;
const std::string kSkillsHeader = withoutLineEnds(jp::kStatusSkills.readable);
const std::string kEndText = withoutLineEnds(jp::kEndLine.readable);
const std::string kPoisonMark = jp::kStatusPoisonMark.readable;
const std::string kRumorMark = jp::kStatusRumorMark.readable;
const std::string kMirrorMark = jp::kStatusMirrorMark.readable;

std::string turnHeader(int32_t turn) {
  std::string header = withoutLineEnds(jp::kTurnHeader.readable);
  header.replace(header.find("%d"), 2, std::to_string(turn));
  return header;
}

bool isTurnHeader(std::string_view line) {
  std::vector<std::string> texts;
  std::vector<int64_t> numbers;
  return matchPattern(jp::kTurnHeader.readable, line, texts, numbers);
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The element codes of a line of 50 panels, or false when it is none.
bool panelRow(std::string_view line, LoggedPanelRow& row) {
  for (int column = 0; column < kColumns; ++column) {
    bool found = false;
    for (int e = 0; e < kElementCount && !found; ++e) {
      const std::string_view name = ElementTexts[e]->readable;
      if (startsWith(line, name)) {
        row[column] = static_cast<Element>(e);
        line.remove_prefix(name.size());
        found = true;
      }
    }
    if (!found) return false;
  }
  return line.empty();
}

// The rumour marks, then the mirror marks, and nothing else.
bool marksLine(std::string_view line, int64_t& rumors, int64_t& mirrors) {
  rumors = 0;
  mirrors = 0;
  while (startsWith(line, kRumorMark)) {
    line.remove_prefix(kRumorMark.size());
    ++rumors;
  }
  while (startsWith(line, kMirrorMark)) {
    line.remove_prefix(kMirrorMark.size());
    ++mirrors;
  }
  return line.empty();
}

LoggedSkill skillLine(std::string_view line) {
  LoggedSkill skill;
  if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
    skill.maintained = true;
    line = line.substr(1, line.size() - 2);
  }
  while (line.size() >= kPoisonMark.size() &&
         line.substr(line.size() - kPoisonMark.size()) == kPoisonMark) {
    line.remove_suffix(kPoisonMark.size());
    ++skill.poison;
  }
  skill.name = std::string(line);
  return skill;
}

// Reads an integer written with %d: an optional minus and digits.
bool integerAt(std::string_view& text, int64_t& value) {
  size_t length = (!text.empty() && text[0] == '-') ? 1 : 0;
  const size_t digitsFrom = length;
  while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
  if (length == digitsFrom) return false;
  if (std::from_chars(text.data(), text.data() + length, value).ec != std::errc()) return false;
  text.remove_prefix(length);
  return true;
}

class Parser {
 public:
  Parser(const std::vector<std::string>& lines, const std::string& displayName)
      : lines_(lines), displayName_(displayName) {}

  void parse(MatchLog& log) {
    if (lines_.empty()) throw LogError(displayName_ + ": not a battle log: the file is empty");
    size_t at = 0;
    at = status(at, log.opening[0], [this](size_t next) { return statusStarts(next); });
    at = status(at, log.opening[1], [this](size_t next) {
      return next < lines_.size() && lines_[next] == turnHeader(1);
    });
    at = turns(at, log);
    log.endLine = at + 1;
    if (at + 1 >= lines_.size() || !lines_[at + 1].empty()) {
      fail(at + 1, "the end line is not followed by an empty line");
    }
    at = status(at + 2, log.final[0], [this](size_t next) { return statusStarts(next); });
    at = status(at, log.final[1], [this](size_t next) { return next == lines_.size(); });
    if (log.final[0].name != log.opening[0].name || log.final[1].name != log.opening[1].name) {
      fail(log.final[0].firstLine - 1,
           "the final status blocks name other sides than the opening ones");
    }
  }

 private:
  [[noreturn]] void fail(size_t index, const std::string& what) const {
    const size_t line = index < lines_.size() ? index + 1 : lines_.size();
    throw LogError(displayName_ + ": line " + std::to_string(line) + ": not a battle log: " + what);
  }

  bool statusNumbers(size_t index, std::vector<int64_t>& numbers) const {
    std::vector<std::string> texts;
    return index < lines_.size() && matchPattern(kStatusNumbers, lines_[index], texts, numbers) &&
           texts.empty();
  }

  bool statusStarts(size_t index) const {
    std::vector<int64_t> numbers;
    return index < lines_.size() && startsWith(lines_[index], kNamePrefix) &&
           statusNumbers(index + 1, numbers);
  }

  // Reads the status block at index; follows tells whether a line index can
  // come right after a block. Returns the index after the block.
  size_t status(size_t index, LoggedStatus& block, const std::function<bool(size_t)>& follows) {
    if (index >= lines_.size() || !startsWith(lines_[index], kNamePrefix)) {
      fail(index, "expected a status block (" + kNamePrefix + "...)");
    }
    block.firstLine = index + 1;
    block.name = lines_[index].substr(kNamePrefix.size());
    std::vector<int64_t> numbers;
    if (!statusNumbers(index + 1, numbers)) {
      fail(index + 1, "expected the line of hit points, moves and sense");
    }
    block.hp = numbers[0];
    block.maxHp = numbers[1];
    block.moves = numbers[2];
    block.sense = numbers[3];
    if (block.sense < 0 || block.sense > kMaxSense) {
      fail(index + 1, "sense " + std::to_string(block.sense) + " is outside 0 to " +
                          std::to_string(kMaxSense));
    }
    if (index + 2 >= lines_.size() || lines_[index + 2] != kSkillsHeader) {
      fail(index + 2, "expected the line " + kSkillsHeader);
    }
    const size_t firstSkill = index + 3;
    const size_t rows = static_cast<size_t>(block.sense);
    // A skill name holds at most 99 bytes, a row of panels 100: the first
    // row is the first line that is one. Without panels, the block ends at
    // the first marks line followed by an empty line and what may follow.
    LoggedPanelRow row;
    for (size_t at = firstSkill; at < lines_.size() && at <= firstSkill + kMaxSlots; ++at) {
      if (rows > 0 && !panelRow(lines_[at], row)) continue;
      if (rows == 0 && !(marksLine(lines_[at], block.rumors, block.mirrors) &&
                         at + 1 < lines_.size() && lines_[at + 1].empty() && follows(at + 2))) {
        continue;
      }
      for (size_t s = firstSkill; s < at; ++s) block.skills.push_back(skillLine(lines_[s]));
      for (size_t r = 0; r < rows; ++r) {
        if (at + r >= lines_.size() || !panelRow(lines_[at + r], row)) {
          fail(at + r, "expected row " + std::to_string(r + 1) + " of " + std::to_string(rows) +
                           " rows of 50 panels");
        }
        block.panels.push_back(row);
      }
      const size_t marks = at + rows;
      if (marks >= lines_.size() || !marksLine(lines_[marks], block.rumors, block.mirrors)) {
        fail(marks, "expected the line of rumour and mirror marks");
      }
      if (marks + 1 >= lines_.size() || !lines_[marks + 1].empty() || !follows(marks + 2)) {
        fail(marks + 1, "expected the empty line that ends a status block");
      }
      return marks + 2;
    }
    fail(firstSkill, rows > 0 ? "a status block without its rows of panels"
                              : "a status block that does not end");
  }

  // "NAME HP VS NAME HP" with the two sides' names.
  bool resultLine(std::string_view line, const MatchLog& log, std::array<int64_t, 2>& hp) const {
    for (int side = 0; side < 2; ++side) {
      if (side == 1) {
        if (!startsWith(line, " VS ")) return false;
        line.remove_prefix(4);
      }
      const std::string& name = log.opening[side].name;
      if (!startsWith(line, name) || line.size() <= name.size() || line[name.size()] != ' ') {
        return false;
      }
      line.remove_prefix(name.size() + 1);
      if (!integerAt(line, hp[side])) return false;
    }
    return line.empty();
  }

  void countUses(LoggedTurn& turn, const MatchLog& log) const {
    int64_t total = 0;
    const bool namesDiffer = log.opening[0].name != log.opening[1].name;
    for (const LogEvent& event : turn.events) {
      if (event.pattern != &jp::kUseLine) continue;
      ++total;
      for (int side = 0; side < 2 && namesDiffer; ++side) {
        if (startsWith(event.text, log.opening[side].name + kUserJoint)) ++turn.uses[side];
      }
    }
    // A side uses at most one skill per cycle: a thousand uses by one side
    // fill every cycle; fewer uses by both than cycles allowed fill none.
    if (std::max(turn.uses[0], turn.uses[1]) >= kMaxSelectionCycles) {
      turn.bound = CycleBound::Reached;
    } else if (total >= kMaxSelectionCycles) {
      turn.bound = CycleBound::Possible;
    }
  }

  // Reads the turns up to the end line; returns the end line's index.
  size_t turns(size_t at, MatchLog& log) {
    for (int32_t number = 1;; ++number) {
      if (at < lines_.size() && lines_[at] == kEndText && number > 1) return at;
      if (number > kTurns || at >= lines_.size() || lines_[at] != turnHeader(number)) {
        fail(at, number > kTurns ? "expected the end line after turn " + std::to_string(kTurns)
                                 : "expected " + turnHeader(number) + " or the end line");
      }
      LoggedTurn& turn = log.turns.emplace_back();
      turn.number = number;
      turn.firstLine = at + 1;
      turn.lastLine = at + 1;
      for (++at;; ++at) {
        if (at >= lines_.size()) fail(at, "the file ends inside turn " + std::to_string(number));
        const std::string& line = lines_[at];
        if (line == kEndText) break;
        const bool nextIsFrame = at + 1 < lines_.size() &&
                                 (lines_[at + 1] == kEndText ||
                                  (number < kTurns && lines_[at + 1] == turnHeader(number + 1)));
        if (nextIsFrame && resultLine(line, log, turn.hp)) {
          turn.hasResult = true;
          turn.lastLine = at + 1;
          ++at;
          break;
        }
        // No event line looks like a turn header: one here is out of order.
        if (isTurnHeader(line)) {
          fail(at, "expected " + turnHeader(number + 1) + " or the end line");
        }
        turn.events.push_back(classifyEvent(line, at + 1));
        turn.lastLine = at + 1;
      }
      countUses(turn, log);
      if (!turn.hasResult) {
        // The match ended during this turn; only the end line may follow.
        return at;
      }
    }
  }

  const std::vector<std::string>& lines_;
  const std::string& displayName_;
};

[[noreturn]] void refuseAsTooLarge(const std::string& displayName) {
  throw LogError(displayName + ": not a battle log: larger than " +
                 std::to_string(kMaxReadableLogBytes >> 20) + " MiB");
}

}  // namespace

MatchLog parseMatchLog(std::string_view bytes, const std::string& displayName) {
  if (bytes.size() > kMaxReadableLogBytes) refuseAsTooLarge(displayName);
  MatchLog log;
  ShiftJisDecoder decoder;
  // Line feeds and carriage returns are never part of a two-byte
  // character, so the bytes split into lines before decoding.
  size_t from = 0;
  while (from < bytes.size()) {
    size_t end = bytes.find('\n', from);
    const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (log.lines.size() == kMaxReadableLogLines) {
      throw LogError(displayName + ": line " + std::to_string(kMaxReadableLogLines + 1) +
                     ": not a battle log: more than " + std::to_string(kMaxReadableLogLines) +
                     " lines");
    }
    log.lines.push_back(decoder.decode(line));
    from = next;
  }
  Parser(log.lines, displayName).parse(log);
  return log;
}

MatchLog readMatchLog(const std::string& path) {
  std::string bytes;
  const FileReadResult result = readWholeFile(path, kMaxReadableLogBytes, bytes);
  switch (result.status) {
    case FileReadStatus::CannotOpen:
      throw LogError(path + ": cannot open the file: " + std::strerror(result.errorNumber));
    case FileReadStatus::CannotRead:
      throw LogError(path + ": cannot read the file: " + std::strerror(result.errorNumber));
    case FileReadStatus::TooLarge:
      refuseAsTooLarge(path);
    case FileReadStatus::Read:
      break;
  }
  return parseMatchLog(bytes, path);
}
