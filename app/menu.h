// The pause menu: Esc or Start opens it over the frozen picture (the game is
// paused while it is open). Its main page has Resume, Restart, Quick save,
// Quick load, Settings and Quit; Settings has the volumes, the mouse, the
// window and the Controls page, where a row is bound to the next key or pad
// button pressed. Keys, the mouse and a pad all drive it through the moves
// below; app/menu_view.h lays it out and draws it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/gamepad.h"

enum MenuMove { MenuUp, MenuDown, MenuLeft, MenuRight, MenuChoose, MenuBack };

bool menuOpen();
// Opens on the main page with Resume chosen, and pauses the game.
void openMenu();
// Closes from any page and lets the game go on.
void closeMenu();
// Closed, on the main page, nothing waiting (between tests).
void resetMenu();

// Up and down choose a row (wrapping round), left and right change a
// setting's value, Choose does what the row says, Back goes up a page and
// from the main page closes the menu.
void moveInMenu(MenuMove move);
// The pointer over a row chooses it; a click does what it says.
void pointMenuRow(int32_t row);
void clickMenuRow(int32_t row);

// While a Controls row waits for its new key or pad button: the next one
// pressed is bound to it (Esc keeps what it had).
bool menuWaitsForBinding();
void bindMenuKey(uint32_t virtualKey);
void bindMenuPadControl(GamepadControl control);

// The line shown under the menu's rows: what the last command did.
void setMenuLine(const std::string& line);

struct MenuRowView {
    std::string label;
    std::string value;   // a setting's value, a row's keys; empty for a command
    std::string value2;  // a Controls row's pad controls
};

struct MenuView {
    std::string title;
    std::vector<MenuRowView> rows;
    int32_t chosen = 0;
    bool twoValues = false;  // the Controls page: keys and pad columns
    std::string line;        // under the rows: a command's result, or what to press
};

MenuView menuView();
