#pragma once
// The about text shown in the dialog.

#include <QString>

QString AboutText();
