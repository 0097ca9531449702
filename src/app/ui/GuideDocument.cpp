/*
 * Moves Markdown heading ids into real anchors, one heading block at a time, editing the document
 * in place.
 */
#include "app/ui/GuideDocument.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kolvex {

void applyHeadingIds(QTextDocument* document) {
    // The id must start with a lowercase letter or a digit, followed by lowercase letters, digits
    // or hyphens; trailing whitespace is allowed.
    static const QRegularExpression idTail(QStringLiteral("\\s*\\{#([a-z0-9][a-z0-9-]*)\\}\\s*$"));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0) continue;
        const auto match = idTail.match(block.text());
        if (!match.hasMatch()) continue;
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + match.capturedStart());
        // A block's length includes its separator, hence -1. For example, "Setup {#setup}" loses "
        // {#setup}" here.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setPosition(block.position());
        // The block is selected again at its new, shorter length, so the anchor covers only the
        // remaining heading text.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({match.captured(1)});
        cursor.mergeCharFormat(anchor);
    }
}

} // namespace kolvex
