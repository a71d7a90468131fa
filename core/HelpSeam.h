#pragma once
// Who shows the help. The help window is a module of its own beside the
// program (ExeFolder + "quendrix_help", linked with Qt Help), loaded when
// help is first asked for, so the program starts without it and works
// while it is not installed yet. A test may install a viewer in its place.
//
// The module's entry (extern "C", kHelpModuleEntry) shows the page and
// answers a THelpAnswer:
//   int QxShowHelp(const QString& helpFolder, int language, int context,
//                  const QString& className, QString* sought);
// context kHelpContents with an empty class name asks for the contents
// page; a class name asks for that class's own page (a component whose
// context it shares with others), the context's page when the class has
// none. `sought` receives what was looked for when no page is found.

#include <QString>

#include <functional>

inline constexpr int kHelpContents = -1;
inline constexpr const char* kHelpModuleName = "quendrix_help";
inline constexpr const char* kHelpModuleEntry = "QxShowHelp";

enum class THelpAnswer : int {
    Shown = 0,
    NoPage = 1,        // the collection has no page for it
    NotInstalled = 2,  // the collection of the language is missing
};

using HelpModuleEntry = int (*)(const QString& helpFolder, int language, int context, const QString& className,
                                QString* sought);

// Installs a viewer in place of the module (an empty function: the module again).
using HelpViewer = std::function<THelpAnswer(int context, const QString& className, QString* sought)>;
void SetHelpViewer(HelpViewer viewer);

// Shows the page of a help context, or of a class when the class names
// one; says so when there is none, naming what was sought, or when the
// help is not installed. True when a page is shown.
bool ShowHelpPage(int context, const QString& className = {});

class TIOBauteil;
// The page of a component: its class's own page (a hardware component's:
// its interface's), else its help context's.
bool ShowComponentHelp(const TIOBauteil& component);
