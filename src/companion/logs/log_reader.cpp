#include "companion/logs/log_reader.h"

#include <cstring>
#include <functional>
#include <optional>

#include "battle/match.h"
#include "catalogue/whole_file.h"
#include "combatants/combatant.h"
#include "combatants/roster.h"
#include "companion/logs/log_outcome.h"
#include "companion/text/terminal_text.h"
#include "companion/text/shift_jis_decoder.h"

static_assert(kMaxReadableLogLines >= static_cast<size_t>(kMaxLogLines) + 650000,
              "room for every line a log reaching its bound can hold");

namespace {

// A text of the table without its line feeds: the lines hold none.
std::string_view withoutLineFeeds(const char* text) {
  std::string_view line(text);
  while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

// The literal text of a pattern between its placeholders number index and
// index + 1 (0: the text before the first).
std::string_view patternPiece(const char* pattern, int index) {
  std::string_view rest(pattern);
  for (int i = 0; i < index; ++i) rest.remove_prefix(rest.find('%') + 2);
  return rest.substr(0, rest.find('%'));
}

// The frame's fixed texts, as the log's bytes and as UTF-8.
struct FixedText {
  std::string_view sjis;
  std::string_view readable;
};

FixedText lineOf(const jp::Text& text) {
  return {withoutLineFeeds(text.sjis), withoutLineFeeds(text.readable)};
}

const FixedText kNamePrefix{patternPiece(jp::kStatusName.sjis, 0),
                            patternPiece(jp::kStatusName.readable, 0)};
const std::string kStatusNumbers = std::string(jp::kStatusHp.sjis) + jp::kStatusMovesSense.sjis;
const FixedText kSkillsHeader = lineOf(jp::kStatusSkills);
const FixedText kEndText = lineOf(jp::kEndLine);
const FixedText kPoisonMark = lineOf(jp::kStatusPoisonMark);
const std::string_view kRumorMark = jp::kStatusRumorMark.sjis;
const std::string_view kMirrorMark = jp::kStatusMirrorMark.sjis;
const std::string_view kResultJoint = patternPiece(jp::kResultLine.sjis, 2);

std::string turnHeader(const char* pattern, int32_t turn) {
  std::string header(withoutLineFeeds(pattern));
  header.replace(header.find("%d"), 2, std::to_string(turn));
  return header;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Matches a line of literals and %d conversions only, as bytes.
EventFit numbersLine(std::string_view pattern, std::string_view line, std::vector<int64_t>& numbers,
                     std::string& badNumber) {
  numbers.clear();
  while (!pattern.empty() && pattern.back() == '\n') pattern.remove_suffix(1);
  std::optional<std::string> bad;
  while (!pattern.empty()) {
    if (startsWith(pattern, "%d")) {
      size_t length = (!line.empty() && line[0] == '-') ? 1 : 0;
      const size_t digitsFrom = length;
      while (length < line.size() && line[length] >= '0' && line[length] <= '9') ++length;
      if (length == digitsFrom) return EventFit::NoLine;
      int64_t value = 0;
      if (!writtenInteger(line.substr(0, length), value) && !bad) {
        bad = std::string(line.substr(0, length));
      }
      numbers.push_back(value);
      pattern.remove_prefix(2);
      line.remove_prefix(length);
      continue;
    }
    const size_t literal = std::min(pattern.find('%'), pattern.size());
    if (!startsWith(line, pattern.substr(0, literal))) return EventFit::NoLine;
    line.remove_prefix(literal);
    pattern.remove_prefix(literal);
  }
  if (!line.empty()) return EventFit::NoLine;
  if (bad) {
    badNumber = *bad;
    return EventFit::BadNumber;
  }
  return EventFit::Fits;
}

// The element codes of a line of 50 panels, or false when it is none.
bool panelRow(std::string_view line, LoggedPanelRow& row) {
  if (line.size() != static_cast<size_t>(kColumns * kElementNameBytes)) return false;
  for (int column = 0; column < kColumns; ++column) {
    const std::string_view panel = line.substr(column * kElementNameBytes, kElementNameBytes);
    int found = -1;
    for (int e = 0; e < kElementCount && found < 0; ++e) {
      if (panel == ElementTexts[e]->sjis) found = e;
    }
    if (found < 0) return false;
    row[column] = static_cast<Element>(found);
  }
  return true;
}

std::string panelRowText(const LoggedPanelRow& row) {
  std::string text;
  for (const Element element : row) text += ElementTexts[element]->readable;
  return text;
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

// Where the last character of Shift_JIS text begins, read from its start.
size_t lastCharacterAt(std::string_view text) {
  size_t last = 0;
  for (size_t at = 0; at < text.size();) {
    last = at;
    at += isShiftJisLead(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
  }
  return last;
}

// Takes the marks of a skill list's line off line, leaving the name:
// brackets while maintained, then one " 毒" for each poison counter.
// Returns the poison counters.
int32_t skillName(std::string_view& line, bool& maintained) {
  // Skills' names come from the catalogue in whole characters: a "]" that
  // is the trail byte of the last one (Ⅹ is 87 5D) closes nothing.
  maintained = line.size() >= 2 && line.front() == '[' && line.back() == ']' &&
               lastCharacterAt(line) == line.size() - 1;
  if (maintained) line = line.substr(1, line.size() - 2);
  int32_t poison = 0;
  while (line.size() >= kPoisonMark.sjis.size() &&
         line.substr(line.size() - kPoisonMark.sjis.size()) == kPoisonMark.sjis) {
    line.remove_suffix(kPoisonMark.sjis.size());
    ++poison;
  }
  return poison;
}

// Whether a line can be one of a skill list.
bool skillLineFits(std::string_view line) {
  bool maintained = false;
  skillName(line, maintained);
  return line.size() <= static_cast<size_t>(kMaxTextBytes);
}

// The longest event line with a skill's name of line feeds: two names and
// the fixed text, far below this.
constexpr size_t kMaxJoinedEventBytes = 1024;

// Which of the four status blocks, for messages without a line.
std::string blockLabel(int side, bool opening) {
  return std::string(opening ? "the opening" : "the final") + " status block of the " +
         (side == 0 ? "first" : "second") + " side";
}

class Parser {
 public:
  Parser(const std::vector<std::string_view>& lines, const std::string& displayName,
         ShiftJisDecoder& decoder)
      : raw_(lines), displayName_(displayName), decoder_(decoder) {}

  void parse(MatchLog& log) {
    if (raw_.empty()) throw LogError(displayName_ + ": not a battle log: the file is empty");
    log.lines.assign(raw_.size(), std::string());
    size_t at = 0;
    at = status(at, log, log.opening[0], 0, true, statusFollows());
    at = status(at, log, log.opening[1], 1, true, headerFollows());
    SideNames names;
    for (int side = 0; side < 2; ++side) {
      names.bytes[side] = nameBytes_[side];
      names.utf8[side] = log.opening[side].name;
    }
    // The final blocks are read ahead of the turns, so that a name the
    // turns do not find can be told to be damaged in its opening block;
    // their faults come after those of the turns, in the file's order.
    size_t endLine = at;
    while (endLine < raw_.size() && raw_[endLine] != kEndText.sjis) ++endLine;
    std::optional<LogError> finalFault;
    std::array<std::string, 2> finalNames;
    bool finalRead = false;
    if (endLine + 1 < raw_.size() && raw_[endLine + 1].empty()) {
      try {
        finalNames = finalBlocks(endLine + 2, log);
        finalRead = true;
      } catch (const LogError& fault) {
        finalFault = fault;
      }
    }
    size_t end = 0;
    try {
      end = turns(at, log, names);
    } catch (const LogError&) {
      if (finalRead && finalNames != names.bytes) blameOpeningName(at, log, names, finalNames);
      throw;
    }
    log.endLine = end + 1;
    if (end + 1 >= raw_.size() || !raw_[end + 1].empty()) {
      fail(end + 1, "the end line is not followed by an empty line");
    }
    if (finalFault) throw *finalFault;
    if (!finalRead || endLine != end) finalNames = finalBlocks(end + 2, log);
    for (int side = 0; side < 2; ++side) {
      if (finalNames[side] == names.bytes[side]) continue;
      // The turns were read with the opening names: the final one differs,
      // unless no line of the turns named the sides at all.
      if (namesSeen_ > 0) {
        fail(log.final[side].firstLine - 1,
             "the name differs from the one the opening status block and the turns show (" +
                 terminalText(log.opening[side].name) + ")");
      }
      throw LogError(displayName_ + ": not a battle log: " + blockLabel(side, false) +
                     " names another side than the opening one");
    }
    for (int side = 0; side < 2; ++side) {
      const LoggedStatus& first = log.opening[side];
      const LoggedStatus& last = log.final[side];
      if (last.maxHp != first.maxHp || last.sense != first.sense) {
        fail(last.firstLine,
             "the maximum hit points or the sense differ from the opening status block's");
      }
    }
    log.defeats = defeatsOf(log);
  }

 private:
  using Follows = std::function<bool(size_t)>;

  // What may come right after a status block: the next block, the first
  // turn, the end of the file; with the words for a message.
  struct After {
    Follows test;
    std::string expected;
  };

  After statusFollows() {
    return {[this](size_t next) { return statusStarts(next); },
            "a status block (" + std::string(kNamePrefix.readable) + "...)"};
  }
  After headerFollows() {
    return {[this](size_t next) {
              return next < raw_.size() && raw_[next] == turnHeader(jp::kTurnHeader.sjis, 1);
            },
            turnHeader(jp::kTurnHeader.readable, 1)};
  }
  After endFollows() {
    return {[this](size_t next) { return next == raw_.size(); }, "the end of the file"};
  }

  // Reads both final blocks from index; returns their names' bytes.
  std::array<std::string, 2> finalBlocks(size_t index, MatchLog& log) {
    std::array<std::string, 2> names;
    const size_t next = status(index, log, log.final[0], 0, false, statusFollows());
    names[0] = nameBytes_[0];
    status(next, log, log.final[1], 1, false, endFollows());
    names[1] = nameBytes_[1];
    return names;
  }

  [[noreturn]] void fail(size_t index, const std::string& what) const {
    const size_t line = index < raw_.size() ? index + 1 : raw_.size();
    throw LogError(displayName_ + ": line " + std::to_string(line) + ": not a battle log: " + what);
  }

  [[noreturn]] void failBadNumber(size_t index, const std::string& number) const {
    fail(index, number +
                    " is not a number skill-battle writes (a 32-bit integer, without a "
                    "plus sign or leading zeros)");
  }

  bool statusStarts(size_t index) const {
    std::vector<int64_t> numbers;
    std::string bad;
    return index + 1 < raw_.size() && startsWith(raw_[index], kNamePrefix.sjis) &&
           numbersLine(kStatusNumbers, raw_[index + 1], numbers, bad) != EventFit::NoLine;
  }

  // A line of the skill list: "[name]" while maintained, one " 毒" for
  // each poison counter (inside the brackets).
  LoggedSkill skillLine(size_t index, std::string& text) const {
    std::string_view line = raw_[index];
    LoggedSkill skill;
    skill.poison = skillName(line, skill.maintained);
    if (line.size() > static_cast<size_t>(kMaxTextBytes)) {
      fail(index, "a skill's name of " + std::to_string(line.size()) +
                      " bytes; skill-battle writes at most " + std::to_string(kMaxTextBytes));
    }
    skill.name = decoder_.decode(line);
    text = skill.maintained ? "[" : "";
    text += skill.name;
    for (int32_t i = 0; i < skill.poison; ++i) text += kPoisonMark.readable;
    if (skill.maintained) text += "]";
    return skill;
  }

  // Reads the status block at index; after says what can come right after
  // it. Returns the index after the block.
  size_t status(size_t index, MatchLog& log, LoggedStatus& block, int side, bool opening,
                const After& after) {
    if (index >= raw_.size() || !startsWith(raw_[index], kNamePrefix.sjis)) {
      fail(index, "expected a status block (" + std::string(kNamePrefix.readable) + "...)");
    }
    const std::string_view name = raw_[index].substr(kNamePrefix.sjis.size());
    if (name.empty() || name.size() > static_cast<size_t>(kMaxTextBytes)) {
      fail(index, "a name of " + std::to_string(name.size()) + " bytes; skill-battle writes 1 to " +
                      std::to_string(kMaxTextBytes));
    }
    nameBytes_[side] = std::string(name);
    block = LoggedStatus();
    block.firstLine = index + 1;
    block.name = decoder_.decode(name);
    log.lines[index] = std::string(kNamePrefix.readable) + block.name;

    std::vector<int64_t> numbers;
    std::string bad;
    const EventFit fit = index + 1 < raw_.size()
                             ? numbersLine(kStatusNumbers, raw_[index + 1], numbers, bad)
                             : EventFit::NoLine;
    if (fit == EventFit::NoLine) {
      fail(index + 1, "expected the line of hit points, moves and sense");
    }
    if (fit == EventFit::BadNumber) failBadNumber(index + 1, bad);
    block.hp = numbers[0];
    block.maxHp = numbers[1];
    block.moves = numbers[2];
    block.sense = numbers[3];
    if (block.sense > kMaxSense) {
      fail(index + 1, "sense " + std::to_string(block.sense) + " is above the largest, " +
                          std::to_string(kMaxSense));
    }
    if (opening && block.hp != block.maxHp) {
      fail(index + 1, "a side starts with its maximum hit points, not " + std::to_string(block.hp) +
                          " of " + std::to_string(block.maxHp));
    }
    log.lines[index + 1] = decoder_.decode(raw_[index + 1]);
    if (index + 2 >= raw_.size() || raw_[index + 2] != kSkillsHeader.sjis) {
      fail(index + 2, "expected the line " + std::string(kSkillsHeader.readable));
    }
    log.lines[index + 2] = std::string(kSkillsHeader.readable);

    const size_t firstSkill = index + 3;
    const size_t rows = block.sense > 0 ? static_cast<size_t>(block.sense) : 0;
    const size_t marks = blockEnd(firstSkill, rows, block, side, opening, after);
    const size_t firstRow = marks - rows;
    for (size_t s = firstSkill; s < firstRow; ++s) {
      block.skills.push_back(skillLine(s, log.lines[s]));
    }
    checkRows(firstRow, rows);
    LoggedPanelRow row;
    for (size_t r = 0; r < rows; ++r) {
      panelRow(raw_[firstRow + r], row);
      block.panels.push_back(row);
      log.lines[firstRow + r] = panelRowText(row);
    }
    log.lines[marks] = decoder_.decode(raw_[marks]);
    return marks + 2;
  }

  // The index of the block's marks line. The skill list runs up to the
  // first line that cannot be a skill's (a row of panels is 100 bytes
  // against a name's 99 at most), or kMaxSlots skills; the block then ends
  // with its rows, its marks line, an empty line and what follows it. The
  // first place where these stand ends it (skills' names may look like
  // marks, or stand empty, but not all of these at once).
  size_t blockEnd(size_t firstSkill, size_t rows, LoggedStatus& block, int side, bool opening,
                  const After& after) const {
    const size_t bound = std::min(raw_.size(), firstSkill + kMaxSlots + 1);
    size_t scan = firstSkill;
    while (scan < bound && skillLineFits(raw_[scan])) ++scan;
    const size_t last = std::min(raw_.size(), scan + rows + 1);
    for (size_t at = firstSkill + rows; at < last; ++at) {
      if (marksLine(raw_[at], block.rumors, block.mirrors) && at + 1 < raw_.size() &&
          raw_[at + 1].empty() && after.test(at + 2)) {
        return at;
      }
    }
    // No end where one can be: the fault is found from the parts that
    // stand, the empty line and what follows it first, then the marks,
    // then the rows.
    for (size_t at = firstSkill + rows + 1; at <= last && at < raw_.size(); ++at) {
      if (!raw_[at].empty() || !after.test(at + 1)) continue;
      checkRows(at - 1 - rows, rows);
      fail(at - 1, "expected the line of rumour and mirror marks");
    }
    int64_t rumors = 0;
    int64_t mirrors = 0;
    for (size_t at = firstSkill + rows; at < last; ++at) {
      if (marksLine(raw_[at], rumors, mirrors) && at + 1 < raw_.size() && raw_[at + 1].empty()) {
        checkRows(at - rows, rows);
        fail(at + 2, "expected " + after.expected);
      }
    }
    LoggedPanelRow row;
    if (rows > 0 && scan < raw_.size() && panelRow(raw_[scan], row)) {
      checkRows(scan, rows);
      fail(scan + rows, "expected the line of rumour and mirror marks");
    }
    if (scan < bound) {
      std::string_view name = raw_[scan];
      bool maintained = false;
      skillName(name, maintained);
      fail(scan, "a skill's name of " + std::to_string(name.size()) +
                     " bytes; skill-battle writes at most " + std::to_string(kMaxTextBytes));
    }
    throw LogError(displayName_ + ": not a battle log: " + blockLabel(side, opening) +
                   (rows > 0 ? " holds no row of 50 panels" : " does not end") + " (sense " +
                   std::to_string(block.sense) + ")");
  }

  // Refuses the first of rows lines from first that is no row of panels.
  void checkRows(size_t first, size_t rows) const {
    LoggedPanelRow row;
    for (size_t r = 0; r < rows; ++r) {
      if (first + r >= raw_.size() || !panelRow(raw_[first + r], row)) {
        fail(first + r, "expected row " + std::to_string(r + 1) + " of " + std::to_string(rows) +
                            " rows of 50 panels");
      }
    }
  }

  // "NAME HP VS NAME HP" with the two sides' names.
  EventFit resultLine(std::string_view line, const SideNames& names, std::array<int64_t, 2>& hp,
                      std::string& bad) const {
    std::optional<std::string> badNumber;
    for (int side = 0; side < 2; ++side) {
      if (side == 1) {
        if (!startsWith(line, kResultJoint)) return EventFit::NoLine;
        line.remove_prefix(kResultJoint.size());
      }
      const std::string& name = names.bytes[side];
      if (!startsWith(line, name) || line.size() <= name.size() || line[name.size()] != ' ') {
        return EventFit::NoLine;
      }
      line.remove_prefix(name.size() + 1);
      size_t length = (!line.empty() && line[0] == '-') ? 1 : 0;
      const size_t digitsFrom = length;
      while (length < line.size() && line[length] >= '0' && line[length] <= '9') ++length;
      if (length == digitsFrom) return EventFit::NoLine;
      if (!writtenInteger(line.substr(0, length), hp[side]) && !badNumber) {
        badNumber = std::string(line.substr(0, length));
      }
      line.remove_prefix(length);
    }
    if (!line.empty()) return EventFit::NoLine;
    if (badNumber) {
      bad = *badNumber;
      return EventFit::BadNumber;
    }
    return EventFit::Fits;
  }

  void countUses(LoggedTurn& turn) const {
    int64_t total = 0;
    for (const LogEvent& event : turn.events) {
      if (event.pattern != &jp::kUseLine) continue;
      ++total;
      if (event.side >= 0) ++turn.uses[event.side];
    }
    // A side uses at most one skill per cycle: a thousand uses by one side
    // fill every cycle; fewer uses by both than cycles allowed fill none.
    if (std::max(turn.uses[0], turn.uses[1]) >= kMaxSelectionCycles) {
      turn.bound = CycleBound::Reached;
    } else if (total >= kMaxSelectionCycles) {
      turn.bound = CycleBound::Possible;
    }
  }

  bool isTurnHeader(std::string_view line) const {
    std::vector<int64_t> numbers;
    std::string bad;
    return numbersLine(jp::kTurnHeader.sjis, line, numbers, bad) != EventFit::NoLine;
  }

  // The event line at index. A skill's name may hold line feeds, which the
  // log writes as line ends: a line no event fits is read together with
  // the lines after it, as many as such a name can hold, and the first
  // that fit make the event. last is the index of its last line.
  EventReading event(size_t index, const SideNames& names, size_t& last) {
    last = index;
    EventReading reading = readEvent(raw_[index], names, index + 1, decoder_);
    if (reading.fit != EventFit::NoLine) return reading;
    std::string joined(raw_[index]);
    for (size_t more = 1; more <= static_cast<size_t>(kMaxTextBytes); ++more) {
      if (index + more >= raw_.size() || joined.size() > kMaxJoinedEventBytes ||
          raw_[index + more] == kEndText.sjis || isTurnHeader(raw_[index + more])) {
        break;
      }
      joined += '\n';
      joined += raw_[index + more];
      EventReading longer = readEvent(joined, names, index + 1, decoder_);
      if (longer.fit == EventFit::Fits) {
        last = index + more;
        return longer;
      }
    }
    return reading;
  }

  // Each line of the event from first to last, as its text has it.
  void showEvent(const std::string& text, size_t first, size_t last, MatchLog& log) const {
    size_t from = 0;
    for (size_t index = first; index <= last; ++index) {
      const size_t end = index == last ? text.size() : text.find('\n', from);
      log.lines[index] = text.substr(from, end - from);
      from = end == std::string::npos ? text.size() : end + 1;
    }
  }

  // Reads the turns up to the end line with the sides' names; returns the
  // end line's index.
  size_t turns(size_t at, MatchLog& log, const SideNames& names) {
    log.turns.clear();
    for (int32_t number = 1;; ++number) {
      if (at < raw_.size() && raw_[at] == kEndText.sjis && number > 1) {
        log.lines[at] = std::string(kEndText.readable);
        return at;
      }
      if (number > kTurns || at >= raw_.size() ||
          raw_[at] != turnHeader(jp::kTurnHeader.sjis, number)) {
        fail(at, number > kTurns ? "expected the end line after turn " + std::to_string(kTurns)
                                 : "expected " + turnHeader(jp::kTurnHeader.readable, number) +
                                       " or the end line");
      }
      log.lines[at] = turnHeader(jp::kTurnHeader.readable, number);
      LoggedTurn& turn = log.turns.emplace_back();
      turn.number = number;
      turn.firstLine = at + 1;
      turn.lastLine = at + 1;
      for (++at;; ++at) {
        if (at >= raw_.size()) fail(at, "the file ends inside turn " + std::to_string(number));
        const std::string_view line = raw_[at];
        if (line == kEndText.sjis) break;
        // No event line looks like a result line: one ends the turn, and
        // the next header or the end line must follow.
        std::string bad;
        std::array<int64_t, 2> hp{};
        const EventFit fit = resultLine(line, names, hp, bad);
        if (fit == EventFit::BadNumber) failBadNumber(at, bad);
        if (fit == EventFit::Fits) {
          ++namesSeen_;
          turn.hp = hp;
          turn.hasResult = true;
          turn.lastLine = at + 1;
          log.lines[at] = names.utf8[0] + " " + std::to_string(turn.hp[0]) + " VS " +
                          names.utf8[1] + " " + std::to_string(turn.hp[1]);
          ++at;
          break;
        }
        // No event line looks like a turn header: one here is out of order.
        if (isTurnHeader(line)) {
          fail(at,
               "expected " + turnHeader(jp::kTurnHeader.readable, number + 1) + " or the end line");
        }
        size_t lastOfEvent = at;
        EventReading reading = event(at, names, lastOfEvent);
        if (reading.fit == EventFit::BadNumber) failBadNumber(at, reading.badNumber);
        if (reading.fit == EventFit::NoLine) {
          fail(at, "expected an event of turn " + std::to_string(number) +
                       ", its result line or the end line");
        }
        if (reading.event.side >= 0) ++namesSeen_;
        showEvent(reading.event.text, at, lastOfEvent, log);
        turn.events.push_back(std::move(reading.event));
        at = lastOfEvent;
        turn.lastLine = at + 1;
      }
      countUses(turn);
      if (!turn.hasResult) {
        // The match ended during this turn; only the end line may follow.
        log.lines[at] = std::string(kEndText.readable);
        return at;
      }
    }
  }

  // The turns do not read with the opening names: when they read with the
  // final blocks' names, an opening name is the damaged one.
  void blameOpeningName(size_t at, const MatchLog& log, const SideNames& names,
                        const std::array<std::string, 2>& finalNames) {
    MatchLog scratch;
    scratch.lines.assign(raw_.size(), std::string());
    SideNames others;
    for (int side = 0; side < 2; ++side) {
      others.bytes[side] = finalNames[side];
      others.utf8[side] = decoder_.decode(finalNames[side]);
    }
    try {
      turns(at, scratch, others);
    } catch (const LogError&) {
      return;
    }
    const int side = finalNames[0] != names.bytes[0] ? 0 : 1;
    fail(log.opening[side].firstLine - 1,
         "the name differs from the one the turns and the final status block show (" +
             terminalText(others.utf8[side]) + ")");
  }

  const std::vector<std::string_view>& raw_;
  const std::string& displayName_;
  ShiftJisDecoder& decoder_;
  std::array<std::string, 2> nameBytes_;  // of the last blocks read, by side
  uint64_t namesSeen_ = 0;                // lines of the turns that named a side
};

[[noreturn]] void refuseAsTooLarge(const std::string& displayName) {
  throw LogError(displayName + ": not a battle log: larger than " +
                 std::to_string(kMaxReadableLogBytes >> 20) + " MiB");
}

}  // namespace

MatchLog parseMatchLog(std::string_view bytes, const std::string& displayName) {
  if (bytes.size() > kMaxReadableLogBytes) refuseAsTooLarge(displayName);
  // Line feeds and carriage returns are never part of a two-byte
  // character, so the bytes split into lines before anything else; each
  // line is then read as bytes, and decoded piece by piece.
  std::vector<std::string_view> lines;
  size_t from = 0;
  while (from < bytes.size()) {
    size_t end = bytes.find('\n', from);
    const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lines.size() == kMaxReadableLogLines) {
      throw LogError(displayName + ": line " + std::to_string(kMaxReadableLogLines + 1) +
                     ": not a battle log: more than " + std::to_string(kMaxReadableLogLines) +
                     " lines");
    }
    lines.push_back(line);
    from = next;
  }
  MatchLog log;
  ShiftJisDecoder decoder;
  Parser(lines, displayName, decoder).parse(log);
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
