// The user's choices for the drawing view that outlive a session: the light or the dark background.
#pragma once

// Kept per user (Qt's settings of the program, under $XDG_CONFIG_HOME or ~/.config); dark until the
// user chooses otherwise.
bool ozkLightBackground();
void ozkSetLightBackground(bool light);
