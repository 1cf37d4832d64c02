#pragma once
#include <filesystem>

namespace engine {

class Canvas;
class Renderer;
class WorldText;

// Drawing of the user interface through the renderer's overlays, after the game view, in output
// pixels. Nothing else of the user interface needs a renderer: layout, hits and selection run headless.
void drawCanvas(Canvas& canvas, Renderer& renderer);
void drawWorldText(WorldText& text, Renderer& renderer);

}  // namespace engine
