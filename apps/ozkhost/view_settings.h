// The user's choices for the drawing view that outlive a session: the light or the dark background.
#pragma once

// Kept in the host's profile of the user ("view.background": dark or light); dark until the user
// chooses otherwise.
bool ozkLightBackground();
void ozkSetLightBackground(bool light);
