/* Loaded with LD_PRELOAD by startup_timing: on the first SDL_RenderPresent of the process it writes
 * the monotonic clock (nanoseconds) to the file descriptor named by CURBSIDE_PRESENT_FD, then
 * presents as usual. The same probe goes into every program the benchmark starts, so each is
 * timed at the same point whatever its code. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef void (*PresentFn)(SDL_Renderer*);

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static PresentFn real = NULL;
    static int reported = 0;
    if (!real) real = (PresentFn)dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(renderer);
    if (!reported) {
        reported = 1;
        struct timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        const char* fd = getenv("CURBSIDE_PRESENT_FD");
        if (fd) {
            char line[64];
            int n = snprintf(line, sizeof line, "%lld\n",
                             (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
            if (write(atoi(fd), line, (size_t)n) < 0) perror("first_present_probe");
        }
    }
}
