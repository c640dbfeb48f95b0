#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fog::content {

// "Did you mean …": the candidate nearest to a misspelt word.
class Suggestion {
public:
    // The candidate within a small edit distance of `word` (insertions, deletions,
    // substitutions and swaps of neighbours, counted in characters), the nearest first written
    // on a tie; empty when none is near enough or `word` is itself a candidate.
    static std::string Closest(std::string_view word, const std::vector<std::string>& candidates);
    // "; did you mean 'X'?" or "".
    static std::string DidYouMean(std::string_view word,
                                  const std::vector<std::string>& candidates);
    // Edit distance between two texts, in characters.
    static int Distance(std::string_view a, std::string_view b);
};

}  // namespace fog::content
