/*
 * Keeps menus as records in one table, with HMENU values that are only keys into it. AppendMenuW
 * fills a record's item list and nests other menus as popups; findItem walks that tree for
 * GetMenuState and CheckMenuItem. CheckMenuItem then tells the observers of the menus on the way
 * to the item. One mutex guards the table, and a popup has to be created before it is appended,
 * since unknown handles are refused.
 */
#include "Win32Host.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct MenuItem {
    UINT flags = 0;
    UINT id = 0;
    HMENU popup = nullptr;
    std::wstring text;
};

struct MenuRecord {
    std::vector<MenuItem> items;
    QuenfoldWin32::MenuCheckObserver observer;
};

constexpr UINT stateFlags = MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_POPUP | MF_SEPARATOR;
// All bits set, so MF_CHECKED is set in it too: a caller has to test for this value before it
// looks at single flags.
constexpr UINT notFound = static_cast<UINT>(-1);

std::recursive_mutex menusMutex;
std::map<HMENU, MenuRecord> menus;
UINT_PTR nextMenuNumber = 1;

// The entry that uId names in menu, with the chain of menus that lead to it
// (menu first). By command, submenus are searched too, as Windows does.
MenuItem *findItem(HMENU menu, UINT uId, UINT uFlags, std::vector<HMENU> &path)
{
    const auto found = menus.find(menu);
    if (found == menus.end())
        return nullptr;
    // Pushed on entry and popped when a search by command fails here, so that on success the path
    // holds just the menus from the root to the item's own.
    path.push_back(menu);
    auto &items = found->second.items;
    // Positions count from 0, separators included, and submenus are not entered: with three items,
    // position 3 gives null.
    if (uFlags & MF_BYPOSITION)
        return uId < items.size() ? &items[uId] : nullptr;
    for (MenuItem &item : items) {
        if (item.popup) {
            if (MenuItem *inner = findItem(item.popup, uId, uFlags, path))
                return inner;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == uId) {
            return &item;
        }
    }
    path.pop_back();
    return nullptr;
}

void destroyMenuTree(HMENU menu)
{
    const auto found = menus.find(menu);
    if (found == menus.end())
        return;
    // The items are moved out and the record erased before the recursion, so a menu that is
    // reached twice has no record left and the walk ends.
    const std::vector<MenuItem> items = std::move(found->second.items);
    menus.erase(found);
    for (const MenuItem &item : items) {
        if (item.popup)
            destroyMenuTree(item.popup);
    }
}

} // namespace

// One observer per menu: a later call replaces the earlier one, and an unknown menu is ignored.
void QuenfoldWin32::setMenuCheckObserver(HMENU menu, MenuCheckObserver observer)
{
    std::lock_guard lock(menusMutex);
    const auto found = menus.find(menu);
    if (found != menus.end())
        found->second.observer = std::move(observer);
}

extern "C" {

HMENU WINAPI CreateMenu(void)
{
    std::lock_guard lock(menusMutex);
    // The first handle is 0x20010, the next 0x20020. Numbers are not handed out again, so the
    // handle of a destroyed menu does not come to name a newer one.
    const auto menu = reinterpret_cast<HMENU>(0x20000 + 16 * nextMenuNumber++);
    menus[menu];
    return menu;
}

BOOL WINAPI DestroyMenu(HMENU hMenu)
{
    std::lock_guard lock(menusMutex);
    if (menus.find(hMenu) == menus.end())
        return FALSE;
    destroyMenuTree(hMenu);
    return TRUE;
}

BOOL WINAPI AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    std::lock_guard lock(menusMutex);
    const auto found = menus.find(hMenu);
    if (found == menus.end())
        return FALSE;
    MenuItem item;
    item.flags = uFlags & stateFlags;
    if (uFlags & MF_POPUP) {
        // With MF_POPUP the id parameter carries the submenu's handle, and the item's own id stays
        // 0.
        item.popup = reinterpret_cast<HMENU>(uIDNewItem);
        if (menus.find(item.popup) == menus.end())
            return FALSE;
    } else {
        item.id = static_cast<UINT>(uIDNewItem);
    }
    if (lpNewItem && !(uFlags & MF_SEPARATOR))
        item.text = lpNewItem;
    found->second.items.push_back(std::move(item));
    return TRUE;
}

UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    std::lock_guard lock(menusMutex);
    std::vector<HMENU> path;
    const MenuItem *item = findItem(hMenu, uId, uFlags, path);
    return item ? item->flags : notFound;
}

DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    std::vector<QuenfoldWin32::MenuCheckObserver> observers;
    DWORD previous = 0;
    UINT commandId = 0;
    const bool checked = (uCheck & MF_CHECKED) != 0;
    {
        std::lock_guard lock(menusMutex);
        std::vector<HMENU> path;
        MenuItem *item = findItem(hMenu, uIDCheckItem, uCheck, path);
        if (!item)
            return static_cast<DWORD>(-1);
        previous = item->flags & MF_CHECKED;
        commandId = item->id;
        item->flags = checked ? (item->flags | MF_CHECKED) : (item->flags & ~MF_CHECKED);
        for (HMENU menu : path) {
            // Copied, so that the calls made after the lock is released do not depend on the
            // records.
            if (menus[menu].observer)
                observers.push_back(menus[menu].observer);
        }
    }
    // Outside the lock, so that an observer may read menu states again.
    for (const auto &observer : observers)
        observer(commandId, checked);
    return previous;
}

} // extern "C"
