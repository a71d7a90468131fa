#pragma once
// Quick find's word matching: the search text is cut into words at each
// blank (every piece before a blank is a word, even an empty one; the rest
// after the last blank is a word when it is not empty). A caption matches
// when it contains every word, compared in upper case; an empty word
// matches nothing, and an empty text lists every caption.

#include <QString>
#include <QStringList>

QStringList QuickFindWords(const QString& text);
QStringList QuickFindMatches(const QStringList& captions, const QString& text);
