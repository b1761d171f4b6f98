#pragma once

// The kind of a palette entry or a placed object of the layout editor.
enum class RkEditorObjectType { Squad = 1, Hero = 2, Tank = 3, Fort = 4, Mine = 5, Flag = 6 };
