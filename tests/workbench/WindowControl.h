#pragma once
// A control of the main window by its object name: a menu, a menu item, a
// tool button, the hidden maintenance controls. The window keeps its
// controls to itself; a test that must look at one or press it finds it
// the way a user does, by the name it carries. Fails the test when the
// window holds no such control or more than one.

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

template <class T>
T* windowControl(const QObject& window, const char* name)
{
    const QList<T*> found = window.findChildren<T*>(QLatin1String(name));
    EXPECT_EQ(found.size(), 1) << name;
    return found.isEmpty() ? nullptr : found.first();
}
