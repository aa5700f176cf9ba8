#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_set>

/** The distinct names that a text from outside gave so far (XML tags and attributes, JSON
    members), up to a bound.

    JUCE keeps every name of a tree it reads in one pool for the whole process: a sorted array
    that takes each new name by moving every name after it, so that many distinct names cost time
    in the square of their count. A gate refuses a text with more.
*/
class DistinctNames
{
public:
    explicit DistinctNames (std::size_t mostNames) : limit (mostNames) {}

    /** Notes the name (a view into the text, which outlives this); false once the text holds
        more distinct names than the bound.
    */
    bool note (std::string_view name)
    {
        names.insert (name);
        return names.size() <= limit;
    }

private:
    const std::size_t limit;
    std::unordered_set<std::string_view> names;
};
