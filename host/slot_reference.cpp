#include "host/slot_reference.hpp"

namespace host {

// Made by embed_document.cmake from docs/host-interface.md.
extern const std::string_view kHostInterfaceDocument;

namespace {

constexpr std::string_view kSlotHeading = "### Slot ";

// The line that starts at `at`, without its line end.
std::string_view lineAt(std::string_view text, size_t at) {
  const size_t end = text.find('\n', at);
  return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

// "### Slot 28: DrawLine, 4 words" names DrawLine.
std::string_view headingName(std::string_view heading) {
  const size_t colon = heading.find(": ");
  const size_t comma = heading.find(',', colon);
  if (colon == std::string_view::npos || comma == std::string_view::npos) return {};
  return heading.substr(colon + 2, comma - colon - 2);
}

// A section ends where a heading of level 2 or 3 begins.
bool isSectionEnd(std::string_view line) {
  return line.starts_with("## ") || line.starts_with("### ");
}

// The level of a heading line (2 for "## "), 0 for any other line.
int headingLevel(std::string_view line) {
  size_t hashes = 0;
  while (hashes < line.size() && line[hashes] == '#') ++hashes;
  return hashes > 0 && hashes < line.size() && line[hashes] == ' ' ? static_cast<int>(hashes) : 0;
}

// From the heading line at `at` to the last line with text before a
// heading of `level` or above.
std::string_view sectionFrom(std::string_view text, size_t at, int level) {
  const std::string_view heading = lineAt(text, at);
  size_t end = at + heading.size() + 1;
  size_t lastText = at + heading.size();
  while (end < text.size()) {
    const std::string_view body = lineAt(text, end);
    const int bodyLevel = headingLevel(body);
    if (bodyLevel > 0 && bodyLevel <= level) break;
    if (!body.empty()) lastText = end + body.size();
    end += body.size() + 1;
  }
  return text.substr(at, lastText - at);
}

}  // namespace

std::string_view documentSection(std::string_view heading) {
  const std::string_view text = kHostInterfaceDocument;
  bool inFence = false;
  for (size_t at = 0; at < text.size();) {
    const std::string_view line = lineAt(text, at);
    inFence ^= line.starts_with("```");
    const int level = inFence ? 0 : headingLevel(line);
    if ((level == 2 || level == 3) && line.substr(static_cast<size_t>(level) + 1) == heading &&
        !heading.empty()) {
      return sectionFrom(text, at, level);
    }
    at += line.size() + 1;
  }
  return {};
}

std::string_view hostInterfaceDocument() {
  return kHostInterfaceDocument;
}

std::string_view slotReference(std::string_view name) {
  const std::string_view text = kHostInterfaceDocument;
  for (size_t at = 0; at < text.size();) {
    const std::string_view line = lineAt(text, at);
    const size_t next = at + line.size() + 1;
    if (line.starts_with(kSlotHeading) && headingName(line) == name && !name.empty()) {
      size_t end = next;  // one past the section's last non-blank line end
      size_t lastText = at + line.size();
      while (end < text.size() && !isSectionEnd(lineAt(text, end))) {
        const std::string_view body = lineAt(text, end);
        if (!body.empty()) lastText = end + body.size();
        end += body.size() + 1;
      }
      return text.substr(at, lastText - at);
    }
    at = next;
  }
  return {};
}

}  // namespace host
