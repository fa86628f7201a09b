#pragma once

#include "collection/GameFields.h"

#include <array>

namespace brivanto {

// One of the ten filters of the search screen: its box, the label above it, the record field it
// is matched against, the highlight drawn round it while it has the focus, and where it sits.
struct SearchFilterBox
{
    const char* objectName;
    const char16_t* label;
    GameField recordField;
    const char* highlight;
    int row, column;
};

inline constexpr std::size_t SearchFilterCount = countFields(isSearchFilter);

// The filters of the fields' descriptors in a grid of two columns, row by row and left to right
// within a row, which is the tab order.
consteval std::array<SearchFilterBox, SearchFilterCount> makeSearchFilterBoxes()
{
    std::array<SearchFilterBox, SearchFilterCount> boxes{};
    std::array<bool, SearchFilterCount> taken{};
    for (const GameFieldDescriptor& d : GameFields) {
        const FieldFilter& f = d.filter;
        if (!isSearchFilter(d))
            continue;
        // Outside the grid or on a place already taken: not a constant expression.
        const auto place = static_cast<std::size_t>(f.row * 2 + f.column);
        if (f.column < 0 || f.column > 1 || taken.at(place))
            throw "two filters on one place, or one outside the grid";
        taken[place] = true;
        boxes[place] = {d.control, f.label != nullptr ? f.label : d.edit.label, d.field, f.highlight, f.row,
                        f.column};
    }
    return boxes;
}

// In tab order. Enter moves from each filter to the next one, and from the last to the first.
inline constexpr std::array<SearchFilterBox, SearchFilterCount> SearchFilterBoxes = makeSearchFilterBoxes();

} // namespace brivanto
