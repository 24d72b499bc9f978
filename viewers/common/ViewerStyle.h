#pragma once

// Makes "plastique" the application style and its standard palette the
// application palette; Fusion when the plastique plugin is not installed;
// the current style when neither can be made.
void applyViewerStyle();
