/*
 * Finds the candidate nearest to a misspelt word and phrases it as a hint. DidYouMean wraps the
 * result of Closest, which measures each candidate with Distance; both split UTF-8 into characters
 * first, so a wrong Hanzi is one slip, not three.
 */
#include "Suggestion.h"

#include <algorithm>
#include <limits>

namespace fog::content {

namespace {

// The pieces are views into s, valid only while its storage lives; substr shortens a sequence cut
// off at the end.
std::vector<std::string_view> CodePoints(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

int Suggestion::Distance(std::string_view a, std::string_view b) {
    const auto x = CodePoints(a), y = CodePoints(b);
    const std::size_t n = x.size(), m = y.size();
    // d[i][j] is the distance between the first i characters of a and the first j of b, so row and
    // column 0 are plain insertions or deletions.
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (std::size_t i = 0; i <= n; ++i)
        d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= m; ++j)
        d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = x[i - 1] == y[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Swapped neighbours cost one step: "form" to "from" is 1, not 2.
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

std::string Suggestion::Closest(std::string_view word, const std::vector<std::string>& candidates) {
    if (word.empty())
        return {};
    // One slip in a short word, two in a longer one.
    const int length = static_cast<int>(CodePoints(word).size());
    // The misspelt word's length decides: four characters allow 1 edit, five allow 2.
    const int limit = length <= 4 ? 1 : 2;
    int best = std::numeric_limits<int>::max();
    std::string found;
    for (const auto& c : candidates) {
        if (c == word)
            return {};
        const int d = Distance(word, c);
        // The strict comparison keeps the earlier candidate on a tie.
        if (d <= limit && d < best) {
            best = d;
            found = c;
        }
    }
    return found;
}

std::string Suggestion::DidYouMean(std::string_view word,
                                   const std::vector<std::string>& candidates) {
    const std::string c = Closest(word, candidates);
    return c.empty() ? std::string() : "; did you mean '" + c + "'?";
}

}  // namespace fog::content
