#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>

namespace brivanto::lookup {

// A text of the site made to fit one field of the archive, and what that cost.
struct FittedText
{
    QString text;
    bool cut = false;      // shortened at a sentence or word end
    bool replaced = false; // characters the code page cannot hold were replaced
    bool leftOut = false;  // a number too long for its field: never cut into another number
    bool operator==(const FittedText&) const = default;
};

// The text on one line, in the archive's code page: a character it cannot hold loses its accent
// where that leaves one it can ("Ł" cannot, "ő" becomes "o"), else it becomes '?'. Then, when
// longer than `capacity`, it is cut after the last sentence that ends in the second half of the
// room, else at the last word end, else (one word longer than the field) at the capacity.
FittedText fitText(QStringView text, std::size_t capacity);

// A number or a short coded value (a year, "2-4", "10+", an id): whole, or left out when it does
// not fit, since "-2200" cut to "-220" would be another year.
FittedText fitWhole(QStringView text, std::size_t capacity);

} // namespace brivanto::lookup
