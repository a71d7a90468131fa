#pragma once
// The page an entry of the help window's index opens at once, out of the
// pages its word leads to (QHelpEngineCore::documentsForKeyword).

#include <QHelpLink>
#include <QList>
#include <QString>
#include <QUrl>

// The page itself when the word leads to one page alone; else the one page
// titled by the word, case aside (a component's page bears its type name,
// and the index lists words that differ by case alone once). None when
// several pages are left: the user chooses among them.
inline QUrl PageOfIndexWord(const QList<QHelpLink>& links, const QString& word)
{
    QList<QUrl> pages;
    QList<QUrl> titled;
    for (const QHelpLink& link : links) {
        if (pages.contains(link.url))
            continue;
        pages << link.url;
        if (link.title.compare(word, Qt::CaseInsensitive) == 0)
            titled << link.url;
    }
    if (pages.size() == 1)
        return pages.front();
    return titled.size() == 1 ? titled.front() : QUrl();
}
