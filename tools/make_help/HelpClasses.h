#pragma once
// What the help reads from the program about each class: its family,
// library category, help context, type name, pins and property dialog rows
// in each of the three languages. The help pages list pins and rows from
// here, so they always match the build.
//
// The classes are those the component families register (board objects and
// hardware interfaces), each made as the library stores it (its library
// sample, else a fresh object; an interface inside a fresh hardware
// component). The classes must be registered (RegisterProgramClasses,
// app/Families.h).

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

inline constexpr int kHelpLanguages = 3;
// The folder names of the languages, in the order of Language (0, 1, 2).
inline constexpr std::array<const char*, kHelpLanguages> kHelpLanguageFolders{"de", "en", "fr"};

struct THelpRow {
    QString Caption;
    bool Group = false;  // a caption row that heads a group of rows
};

struct THelpClass {
    QString ClassName;   // the registry name (for a hardware component: its interface's)
    QString Family;      // the family's short name
    int Category = -1;   // the library category of its first sample; -1 when it has none
    int Context = 0;     // its help context
    bool Interface = false;
    bool HasDialog = false;
    // The dialog is the generic property dialog (its rows are known).
    bool GenericDialog = false;
    std::array<QString, kHelpLanguages> TypeName;  // line breaks as blanks
    std::array<QStringList, kHelpLanguages> Inputs;
    std::array<QStringList, kHelpLanguages> Outputs;
    std::array<std::vector<THelpRow>, kHelpLanguages> Rows;
};

// Every class of the families, family by family in the order of the list,
// each family's in registration order. Opens no window: a dialog of its
// own that a class shows is closed at once.
std::vector<THelpClass> HelpClasses();

// The header file that declares each class (QX_CLASS and the like), by
// class name, relative to the source root.
QHash<QString, QString> ClassSources(const QString& sourceRoot);
