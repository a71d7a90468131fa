#pragma once
// The 50 categories of the component library: caption, library file in the
// library folder (ExeFolder + "QXE_BIBO/") and the group of the category
// menu under which the category is offered. The one table that maps the
// categories the families name (LibraryCategory) to their files.

#include "core/LibraryCategory.h"

#include <QString>

#include <array>
#include <vector>

struct TLibraryCategory {
    // The row's own category: row i holds category number i.
    LibraryCategory Id;
    const char* German;
    const char* English;
    const char* French;
    // At most 20 characters, relative to the library folder.
    const char* File;
    // 0 panel elements, 1 logic, 2 analogue, 3 miscellaneous, 4 hardware.
    int Group;
};

inline constexpr int kCategoryCount = 50;
inline constexpr int kCategoryGroupCount = 5;
// The category shown at start.
inline constexpr int kFirstCategory = int(LibraryCategory::Displays);
// The category button's tag while the macro library is shown.
inline constexpr int kMacroLibraryTag = -1;
// The tag of a separator item inside a group of the category menu.
inline constexpr int kSeparatorTag = 999;

extern const std::array<TLibraryCategory, kCategoryCount> LibraryCategories;

// The caption in the current language, at most 30 characters ("&&" stands
// for one ampersand, as in every menu caption).
QString CategoryCaption(int category);
// The caption of a group of the category menu (0 control elements, 1 logic,
// 2 analogue, 3 miscellaneous, 4 hardware) in the current language; empty
// for any other number.
QString CategoryGroupCaption(int group);
// The category's library file name.
QString CategoryFile(int category);
QString CategoryFile(LibraryCategory category);
// The categories in the order of their menu items, group by group in the
// order of the groups' items (0, 1, 3, 2, 4 by number); kSeparatorTag
// stands for a separator item.
const std::array<std::vector<int>, kCategoryGroupCount>& CategoryMenuOrder();

// The group and the position in that group's menu items of a category
// (separators count); both -1 when no menu item has that category (the
// macro library, categories 17 and 27).
struct TCategoryPlace {
    int Group = -1;
    int Position = -1;
};
TCategoryPlace FindCategory(int category);
// The category the next (forward) or previous category button shows after
// the category (or the macro library's tag): one menu item further in menu
// order, separators skipped, cycling through the groups.
int StepCategory(int category, bool forward);
