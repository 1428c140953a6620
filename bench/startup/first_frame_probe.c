// Preloaded into the game and into the raw SDL program alike, so both are timed the same way:
// the wall clock when the first SDL_RenderPresent returns, and the resident memory then and
// after BENCH_FRAMES presents (default 60), when the process leaves at once.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

static long StatusKb(const char* field) {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long value = -1;
    const size_t n = strlen(field);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, field, n) == 0) {
            value = strtol(line + n, NULL, 10);
            break;
        }
    fclose(f);
    return value;
}

static void Report(const char* text) {
    const char* path = getenv("BENCH_PROBE_OUT");
    FILE* f = path ? fopen(path, "a") : stderr;
    if (!f) return;
    fputs(text, f);
    if (f != stderr) fclose(f);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*) = NULL;
    static int presents = 0;
    static int lastFrame = 0;
    if (!real) {
        real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
        const char* frames = getenv("BENCH_FRAMES");
        lastFrame = frames ? atoi(frames) : 60;
        if (lastFrame < 1) lastFrame = 1;
    }
    real(renderer);
    ++presents;
    char text[160];
    if (presents == 1) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        snprintf(text, sizeof text, "first_frame_at=%ld.%06ld first_frame_rss_kb=%ld\n", (long)now.tv_sec,
                 now.tv_nsec / 1000, StatusKb("VmRSS:"));
        Report(text);
    }
    if (presents == lastFrame) {
        snprintf(text, sizeof text, "rss_kb=%ld hwm_kb=%ld\n", StatusKb("VmRSS:"), StatusKb("VmHWM:"));
        Report(text);
        _exit(0);
    }
}
