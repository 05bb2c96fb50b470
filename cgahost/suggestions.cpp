/*
 * Finds the candidate name nearest to a mistyped word. didYouMean wraps the answer of closestName
 * in a phrase, and closestName measures each candidate with editDistance, once against the word as
 * typed and once against its British spelling.
 */
#include "cgahost/suggestions.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace cgahost {
namespace {

// std::tolower is undefined for negative values, which a plain char can hold, hence the cast to
// unsigned char first.
char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

// American spellings and this program's, in lower case.
constexpr std::pair<std::string_view, std::string_view> kSpellings[] = {
    {"color", "colour"},
    {"gray", "grey"},
    {"center", "centre"},
};

// The word as this program would spell it, in lower case.
std::string britishSpelling(std::string_view typed) {
  std::string text = lowered(typed);
  for (const auto& [american, british] : kSpellings) {
    for (size_t at = text.find(american); at != std::string::npos;
         at = text.find(american, at + british.size())) {
      // "colour" holds no "color", so nothing is replaced twice.
      text.replace(at, american.size(), british);
    }
  }
  return text;
}

}  // namespace

// Row i holds the distances from the first i letters of a to every prefix of b; `previous` is row
// i - 1 and `before` row i - 2, which a swap of neighbours reaches back to. "gary" to "gray" costs
// 1 that way, where two changed letters would cost 2.
size_t editDistance(std::string_view a, std::string_view b) {
  // Optimal string alignment: three rows of the table.
  std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const bool same = lower(a[i - 1]) == lower(b[j - 1]);
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
          lower(a[i - 2]) == lower(b[j - 1])) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    // Rotates the rows: the finished one becomes `previous`, which is why the result is read from
    // there, and the oldest is overwritten next.
    before.swap(previous);
    previous.swap(row);
  }
  return previous[b.size()];
}

std::optional<std::string> closestName(std::string_view typed,
                                       std::span<const std::string> candidates) {
  if (typed.empty()) return std::nullopt;
  if (std::find(candidates.begin(), candidates.end(), typed) != candidates.end()) {
    return std::nullopt;
  }
  const std::string spelled = britishSpelling(typed);
  // Up to 7 typed letters allow a distance of 1, 8 letters allow 2, 12 allow 3.
  const size_t allowed = std::max<size_t>(1, typed.size() / 4);
  std::optional<std::string> best;
  size_t bestDistance = allowed + 1;
  for (const std::string& candidate : candidates) {
    const size_t distance =
        std::min(editDistance(typed, candidate), editDistance(spelled, candidate));
    // Starting at allowed + 1 shuts out anything too far, and the strict comparison keeps the
    // earlier candidate on a tie.
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

std::string didYouMean(std::string_view typed, std::span<const std::string> candidates) {
  const std::optional<std::string> name = closestName(typed, candidates);
  return name ? " (did you mean " + *name + "?)" : "";
}

}  // namespace cgahost
