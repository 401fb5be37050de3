#pragma once
// Where the settings file lives: "$XDG_CONFIG_HOME/ZELBRANT.INI" when that variable holds an
// absolute path, else "$HOME/.config/ZELBRANT.INI" (the password entry's home when HOME is
// unset or empty). Empty when no home directory can be found at all.

#include <string>

std::string SettingsFilePath();
