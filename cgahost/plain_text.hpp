// The host interface reference's Markdown as plain text for a terminal:
// headings underlined, paragraphs and lists as they are, tables in aligned
// columns, `code` and **bold** without their marks, and links as their
// text, with the help topic an anchor leads to.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace cgahost {

// `topicOf` gives the help topic of a link's anchor ("records" for
// "#records"), or "" for none.
std::string plainText(std::string_view markdown,
                      const std::function<std::string(std::string_view anchor)>& topicOf);

// Characters a terminal shows for UTF-8 text: its bytes less the
// continuation bytes.
size_t shownWidth(std::string_view text);

}  // namespace cgahost
