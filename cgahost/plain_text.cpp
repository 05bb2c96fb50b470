/*
 * Renders a subset of Markdown as plain text: headings, pipe tables, fenced code, lists and
 * paragraphs. plainText splits the input into lines and picks a block by how each line begins;
 * ordinary lines gather in a paragraph, which is flushed before another kind of block is written,
 * so the source order holds. Inline marks come off before wrapping or table layout measures
 * anything, so widths are those of the text as shown.
 */
#include "cgahost/plain_text.hpp"

#include <vector>

namespace cgahost {
namespace {

using TopicOf = std::function<std::string(std::string_view anchor)>;

// Text with its Markdown marks taken off: `code`, **bold**, and links
// [text](target), which keep their text and say where they lead.
std::string inlineText(std::string_view text, const TopicOf& topicOf) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '`') continue;
    if (c == '*' && i + 1 < text.size() && text[i + 1] == '*') {
      ++i;
      continue;
    }
    if (c == '[') {
      const size_t close = text.find("](", i);
      const size_t end = close == std::string_view::npos ? close : text.find(')', close);
      // A missing "](" makes both positions npos, so this one test covers either part lacking; the
      // bracket is then copied as ordinary text.
      if (end != std::string_view::npos) {
        out += inlineText(text.substr(i + 1, close - i - 1), topicOf);
        const std::string_view target = text.substr(close + 2, end - close - 2);
        // "[Colours](#colours)" becomes "Colours (cgahost help colours)" if topicOf returns
        // "colours"; an anchor it returns nothing for keeps just the link's text.
        if (!target.starts_with('#')) {
          out += " (" + std::string(target) + ")";
        } else if (const std::string topic = topicOf(target.substr(1)); !topic.empty()) {
          out += " (cgahost help " + topic + ")";
        }
        // Rests on the closing parenthesis; the loop's own ++i steps past it.
        i = end;
        continue;
      }
    }
    out += c;
  }
  return out;
}

// The row must begin with a bar, as plainText ensures: remove_prefix on an empty view is
// undefined. "| a | b |" gives "a" and "b".
std::vector<std::string> cellsOf(std::string_view row, const TopicOf& topicOf) {
  std::vector<std::string> cells;
  row.remove_prefix(1);  // the leading |
  while (!row.empty()) {
    const size_t bar = row.find('|');
    std::string_view cell = row.substr(0, bar);
    while (cell.starts_with(' ')) cell.remove_prefix(1);
    while (cell.ends_with(' ')) cell.remove_suffix(1);
    cells.push_back(inlineText(cell, topicOf));
    if (bar == std::string_view::npos) break;
    row.remove_prefix(bar + 1);
  }
  if (!cells.empty() && cells.back().empty()) cells.pop_back();  // after the closing |
  return cells;
}

// Matches the |---|:-:| line under a header, and also a row of blank cells; table() leaves out
// both.
bool isRule(std::string_view row) {
  return row.find_first_not_of("|-: ") == std::string_view::npos;
}

// A table in columns two spaces apart, its header ruled off.
std::string table(const std::vector<std::string_view>& rows, const TopicOf& topicOf) {
  std::vector<std::vector<std::string>> cells;
  for (const std::string_view row : rows) {
    if (!isRule(row)) cells.push_back(cellsOf(row, topicOf));
  }
  std::vector<size_t> widths;
  for (const std::vector<std::string>& row : cells) {
    // Rows may differ in length, so the widths grow to the longest row, new columns starting at 0.
    if (widths.size() < row.size()) widths.resize(row.size());
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], shownWidth(row[i]));
  }
  std::string out;
  const auto line = [&](const std::vector<std::string>& row) {
    std::string text = "  ";
    for (size_t i = 0; i < row.size(); ++i) {
      text += row[i];
      // In a column 5 wide, a cell showing 3 characters is followed by 5 - 3 + 2 = 4 spaces.
      if (i + 1 < row.size()) text += std::string(widths[i] - shownWidth(row[i]) + 2, ' ');
    }
    while (text.ends_with(' ')) text.pop_back();
    out += text + '\n';
  };
  for (size_t r = 0; r < cells.size(); ++r) {
    line(cells[r]);
    if (r == 0) {
      std::vector<std::string> rule;
      for (const size_t width : widths) rule.push_back(std::string(width, '-'));
      line(rule);
    }
  }
  return out;
}

constexpr size_t kWidth = 76;

// Words filled into lines of kWidth, the first after `first`, the others
// after `rest`.
std::string wrapped(std::string_view text, const std::string& first, const std::string& rest) {
  std::string out = first;
  size_t column = shownWidth(first);
  bool lineEmpty = true;
  for (size_t at = 0; at < text.size();) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
    if (at == text.size()) break;
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    const std::string_view word = text.substr(at, end - at);
    const size_t width = shownWidth(word);
    // The 1 is the joining space: at column 70 a word of 5 ends at 76 and stays, one of 6 moves
    // down. A word too long for a line is still placed, alone, because an empty line never breaks.
    if (!lineEmpty && column + 1 + width > kWidth) {
      out += "\n" + rest;
      column = shownWidth(rest);
      lineEmpty = true;
    }
    if (!lineEmpty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += width;
    lineEmpty = false;
    at = end;
  }
  return out + "\n";
}

// A paragraph, or a list whose items begin "- ", filled again once the
// marks are off.
std::string filled(std::string_view block) {
  if (!block.starts_with("- ")) return wrapped(block, "", "");
  std::string out;
  for (size_t item = 0; item < block.size();) {
    // Searching for the newline too keeps a "- " inside an item from splitting it; the + 1 then
    // puts next on the following item's dash. Continuation lines stay in the item and are refilled
    // under its text.
    size_t next = block.find("\n- ", item);
    next = next == std::string_view::npos ? block.size() : next + 1;
    out += wrapped(block.substr(item + 2, next - item - 2), "- ", "  ");
    item = next;
  }
  return out;
}

// The space after the marks is required: "## Colours" is level 2, while "#5" is 0 and stays text.
int headingLevel(std::string_view line) {
  size_t hashes = 0;
  while (hashes < line.size() && line[hashes] == '#') ++hashes;
  return hashes > 0 && hashes < line.size() && line[hashes] == ' ' ? static_cast<int>(hashes) : 0;
}

}  // namespace

// Skips UTF-8 continuation bytes (10xxxxxx), so each code point counts as one column: "é" is two
// bytes but one wide.
size_t shownWidth(std::string_view text) {
  size_t width = 0;
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return width;
}

std::string plainText(std::string_view markdown, const TopicOf& topicOf) {
  std::vector<std::string_view> lines;
  // The <= keeps the empty line after a final newline: "a\n" gives "a" and "". At the end find
  // returns npos, min brings it back to the size, and at passes the size, ending the loop.
  for (size_t at = 0; at <= markdown.size();) {
    const size_t end = std::min(markdown.find('\n', at), markdown.size());
    lines.push_back(markdown.substr(at, end - at));
    at = end + 1;
  }
  std::string out;
  std::string paragraph;  // text lines, converted together: a link may span two
  const auto flush = [&] {
    if (paragraph.empty()) return;
    out += filled(inlineText(paragraph, topicOf));
    paragraph.clear();
  };
  bool inFence = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // Tested before the other kinds, so that #, | and blank lines inside a fence are copied as
    // they stand.
    if (line.starts_with("```")) {
      flush();
      inFence = !inFence;
      continue;
    }
    if (inFence) {
      out += "  " + std::string(line) + '\n';
      continue;
    }
    if (const int level = headingLevel(line); level > 0) {
      flush();
      const std::string title = inlineText(line.substr(static_cast<size_t>(level) + 1), topicOf);
      out += title + '\n' + std::string(shownWidth(title), level <= 2 ? '=' : '-') + '\n';
      continue;
    }
    if (line.starts_with('|')) {
      flush();
      std::vector<std::string_view> rows;
      for (; i < lines.size() && lines[i].starts_with('|'); ++i) rows.push_back(lines[i]);
      // The inner loop stopped on the first line that is not a row; stepping back lets the outer
      // ++i land on it instead of skipping it.
      --i;
      out += table(rows, topicOf);
      continue;
    }
    if (line.empty()) {
      flush();
      out += '\n';
      continue;
    }
    paragraph += std::string(line) + '\n';
  }
  flush();
  while (out.ends_with('\n')) out.pop_back();
  return out;
}

}  // namespace cgahost
