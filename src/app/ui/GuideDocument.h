#pragma once

class QTextDocument;

namespace kolvex {

// Qt's Markdown reader gives headings no anchors: a heading ending in "{#id}" loses that text and
// becomes the anchor "id". Run after every load of the guide.
void applyHeadingIds(QTextDocument* document);

} // namespace kolvex
