#pragma once
// Runs part of a test as on a desktop with another locale: the C library's
// conventions (numbers, times, as Qt sets them from LANG at start), Qt's
// default locale and the desktop's locale for shown numbers
// (core/NumberConventions.h), all restored afterwards. tools/setup test generates
// de_DE.UTF-8 and fr_FR.UTF-8; without the locale `ok()` is false.

#include "core/NumberConventions.h"

#include <QLocale>

#include <clocale>
#include <string>

class DesktopScope {
public:
    explicit DesktopScope(const char* name = "de_DE.UTF-8")
        : m_savedC(std::setlocale(LC_ALL, nullptr)), m_name(name)
    {
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
        const QLocale locale(QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0));
        QLocale::setDefault(locale);
        SetDesktopLocale(locale);
    }
    ~DesktopScope()
    {
        std::setlocale(LC_ALL, m_savedC.c_str());
        QLocale::setDefault(m_savedQt);
        SetDesktopLocale(m_savedDesktop);
    }
    DesktopScope(const DesktopScope&) = delete;
    DesktopScope& operator=(const DesktopScope&) = delete;

    bool ok() const { return m_ok; }
    // For an assertion message.
    std::string why() const { return "locale " + m_name + " is missing: run tools/setup test to generate it"; }

private:
    std::string m_savedC;
    std::string m_name;
    QLocale m_savedQt;
    QLocale m_savedDesktop = DesktopLocale();
    bool m_ok = false;
};
