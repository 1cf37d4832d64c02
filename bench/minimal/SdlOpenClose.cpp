// The least an SDL program does: start video, open a window, close it, quit. What the game's
// start-up is compared with.
#include <SDL.h>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("open-close", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return window ? 0 : 1;
}
