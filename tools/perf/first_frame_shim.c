/* Preloaded into the game by first_frame.py: on the first SDL_RenderPresent it writes how long
 * the process took to get there (from FIRST_FRAME_START_NS, CLOCK_MONOTONIC nanoseconds taken by
 * the launcher just before it started the process) to the file FIRST_FRAME_OUT, then lets the
 * call through. With FIRST_FRAME_EXIT set it ends the process right there, so a run measures
 * nothing after its first frame. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static int seen = 0;
    static void (*real)(SDL_Renderer*) = NULL;
    if (real == NULL) {
        real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    }
    if (real != NULL) {
        real(renderer);
    }
    if (!seen) {
        seen = 1;
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        const char* start = getenv("FIRST_FRAME_START_NS");
        const char* out = getenv("FIRST_FRAME_OUT");
        if (start != NULL && out != NULL) {
            const long long t0 = atoll(start);
            const long long t1 = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
            FILE* f = fopen(out, "w");
            if (f != NULL) {
                fprintf(f, "%lld\n", t1 - t0);
                fclose(f);
            }
        }
        if (getenv("FIRST_FRAME_EXIT") != NULL) {
            _exit(0);
        }
    }
}
