// The least an SDL program does to show a picture: start video, open a window with a renderer,
// load one PNG (the first argument), draw it over the window and present it; then it writes a line
// to the file named by the second argument, which the start-up benchmark waits for, and quits.
// What the game's start-up is compared with.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3 || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Surface* image = renderer ? IMG_Load(argv[1]) : nullptr;
    SDL_Texture* texture = image ? SDL_CreateTextureFromSurface(renderer, image) : nullptr;
    if (texture) {
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (std::FILE* done = std::fopen(argv[2], "w")) {
            std::fputs("first frame\n", done);
            std::fclose(done);
        }
    }
    if (texture) SDL_DestroyTexture(texture);
    if (image) SDL_FreeSurface(image);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return texture ? 0 : 1;
}
