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

}  // namespace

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
