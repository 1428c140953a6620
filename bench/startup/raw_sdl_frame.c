// The raw baseline: an SDL window with the same renderer the game asks for, one 256x256 texture
// drawn over the frame, presented until the probe ends the process (or 10 s pass).
#include <SDL.h>
#include <stdint.h>
#include <stdio.h>

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "raw_sdl_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("raw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : NULL;
    if (!renderer) {
        fprintf(stderr, "raw_sdl_frame: %s\n", SDL_GetError());
        return 1;
    }
    static uint32_t pixels[256 * 256];
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) pixels[y * 256 + x] = ((uint32_t)x << 24) | ((uint32_t)y << 16) | ((uint32_t)(x ^ y) << 8) | 0xFFu;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
    SDL_UpdateTexture(texture, NULL, pixels, 256 * 4);
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetTicks() - start < 10000) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        SDL_SetRenderDrawColor(renderer, 16, 16, 24, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, NULL, NULL);
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
    }
    return 0;
}
