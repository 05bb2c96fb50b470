// "Did you mean": the name a user most likely meant by one that is no
// operation, help topic or option.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cgahost {

// The number of letters to insert, drop, change or swap with a neighbour
// to make one word the other, case ignored.
size_t editDistance(std::string_view a, std::string_view b);

// The candidate closest to `typed`, once American spellings are read as
// this program writes them ("Color" as "Colour", "Gray" as "Grey"): one
// that differs in case alone, or within a letter for every four typed
// (at least one); the first in the list on a tie. nullopt when none is
// that close, or when `typed` is a candidate itself.
std::optional<std::string> closestName(std::string_view typed,
                                       std::span<const std::string> candidates);

// " (did you mean NAME?)", or nothing.
std::string didYouMean(std::string_view typed, std::span<const std::string> candidates);

}  // namespace cgahost
