#pragma once

#include <QString>
#include <QStringView>

namespace brivanto::lookup {

// The site writes its descriptions with HTML entities, and then escapes them once more for XML:
// "&amp;#10;" reaches the XML reader, which gives back "&#10;". This decodes that second level
// (numeric entities and the named ones the site uses); a line break ends a paragraph, and the
// paragraphs come back separated by one "\n", blanks inside them collapsed to one.
QString decodeSiteText(QStringView text);

} // namespace brivanto::lookup
