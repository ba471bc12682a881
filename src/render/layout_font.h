#pragma once
// The window and its chart are laid out for Tahoma. Debian's fonts-wine ships a free face of
// that name and those metrics in a folder of its own, outside fontconfig's
// path: the program loads it from there. Where it is missing, the nearest
// sans-serif face stands in.
namespace quarnel {

// Loads the face for the whole application; call once, before any window.
// Returns false when the face is not installed.
bool LoadLayoutFont();

}  // namespace quarnel
