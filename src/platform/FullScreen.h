#pragma once
// Shows a window as a surface that covers every screen.

class QWidget;

void ShowCoveringAllScreens(QWidget* window, bool stayOnTop);
