#pragma once

class QDockWidget;
class QWidget;

// The window's first size and place: within the screen's available area (no larger than it, as far
// as the window's minimum allows), centred on it, and never with the title bar above or left of it.
void FitToScreen(QWidget& window);

// A dock beside the lists takes only what the lists leave: at most the window's width beyond
// `listsWidth`. Where that is less than the dock needs, the dock goes (its View entry unchecked)
// rather than cover a list.
void KeepListsRoom(QWidget& window, QDockWidget& dock, int listsWidth);
// The dock shown again by the user on a window too narrow for it: the window first grows as far as
// the screen allows.
void MakeRoomForDock(QWidget& window, QDockWidget& dock, int listsWidth);
