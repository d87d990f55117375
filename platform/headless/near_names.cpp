#include "platform/headless/near_names.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lower(const std::string& s) {
    std::string out = s;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Edits (insert, delete, replace, swap of neighbours) from a to b.
size_t editDistance(const std::string& a, const std::string& b) {
    // d[i][j] holds the edits that turn the first i characters of a into the first j of b; row 0
    // and column 0 are pure inserts and deletes.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap of neighbours costs one edit instead of two replacements: "--trun" to
            // "--turns" is a swap and an insert, so 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// True when candidate ends in name (ignoring case) and that ending starts a
// word of it: an upper-case letter or a digit after a lower-case letter.
bool endsWithWord(const std::string& candidate, const std::string& name) {
    // The name must be strictly shorter, so that a character exists before the ending to test for
    // a word boundary.
    if (name.empty() || name.size() >= candidate.size()) return false;
    size_t at = candidate.size() - name.size();
    auto c = static_cast<unsigned char>(candidate[at]);
    auto before = static_cast<unsigned char>(candidate[at - 1]);
    return lower(candidate.substr(at)) == lower(name) && (std::isupper(c) || std::isdigit(c)) &&
           std::islower(before);
}

// True when candidate starts with name (ignoring case) and goes on: a name
// cut short, as KeyEsc for KeyEscape. Too short a start (Key) says nothing.
bool startsWith(const std::string& candidate, const std::string& name) {
    constexpr size_t Shortest = 4;
    return name.size() >= Shortest && name.size() < candidate.size() &&
           lower(candidate.substr(0, name.size())) == lower(name);
}

}  // namespace

std::vector<std::string> nearNames(const std::string& name, const std::vector<std::string>& candidates) {
    std::vector<std::pair<size_t, std::string>> found;  // (closeness, candidate)
    std::string wanted = lower(name);
    for (const std::string& c : candidates) {
        if (lower(c) == wanted)
            found.emplace_back(0, c);
        else if (endsWithWord(c, name) || startsWith(c, name))
            found.emplace_back(1, c);
        else if (size_t d = editDistance(wanted, lower(c)); d <= 2 && d < wanted.size())
            found.emplace_back(1 + d, c);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only the closest are named: a near miss hides the farther ones.
    std::vector<std::string> out;
    for (size_t i = 0; i < found.size() && i < 3 && found[i].first == found[0].first; ++i)
        out.push_back(found[i].second);
    return out;
}

std::string didYouMean(const std::string& name, const std::vector<std::string>& candidates) {
    std::vector<std::string> near = nearNames(name, candidates);
    if (near.empty()) return "";
    std::string text = " (did you mean ";
    for (size_t i = 0; i < near.size(); ++i) {
        // For "1" among the key names this gives "Key1, Reserved1 or JoyButton1".
        if (i > 0) text += i + 1 == near.size() ? " or " : ", ";
        text += near[i];
    }
    return text + "?)";
}
