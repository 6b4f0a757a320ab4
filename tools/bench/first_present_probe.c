/* Loaded with LD_PRELOAD by startup_timing: on the first SDL_RenderPresent of the process it
 * presents as usual, then writes the monotonic clock (nanoseconds) and the process's largest
 * resident set so far (kB, the kernel's VmHWM) to the file descriptor named by CURBSIDE_PRESENT_FD.
 * The same probe goes into every program the benchmark starts, so each is timed and weighed at the
 * same point whatever its code, and nothing a program does after its first frame (a screenshot's
 * read-back, say) counts towards its start. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* The process's peak resident set in kB so far; 0 when the kernel does not say. */
static long peakResidentKb(void) {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0) {
            kb = strtol(line + 6, NULL, 10);
            break;
        }
    fclose(f);
    return kb;
}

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
            int n = snprintf(line, sizeof line, "%lld %ld\n",
                             (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec, peakResidentKb());
            if (write(atoi(fd), line, (size_t)n) < 0) perror("first_present_probe");
        }
    }
}
